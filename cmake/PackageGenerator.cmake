# Read by CPack for each generator: the .deb's folder lives in /opt.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/542UpdateTool)
endif()
