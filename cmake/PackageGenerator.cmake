# Read by CPack for each generator: the .deb's folder lives in /opt, and the
# entries of every package carry the release's time (Release.cmake) unless
# SOURCE_DATE_EPOCH is set.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/542UpdateTool)
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_UT_SOURCE_DATE_EPOCH})
endif()
# A ZIP entry holds its time as the local time of the machine that packs it:
# packed in UTC, the same release time reads the same everywhere.
set(ENV{TZ} UTC)
