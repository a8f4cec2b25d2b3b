# Run by CPack on the staged files before it packs them: for the .deb, the
# folder's share/ moves to /usr/share, where desktops look for entries and
# icons, and /usr/bin/542UpdateTool points at the program in the folder.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(folder ${staged}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/usr)
file(RENAME ${folder}/share ${staged}/usr/share)
if(EXISTS ${folder}/542UpdateTool)
  file(MAKE_DIRECTORY ${staged}/usr/bin)
  file(CREATE_LINK ${CPACK_PACKAGING_INSTALL_PREFIX}/542UpdateTool ${staged}/usr/bin/542UpdateTool SYMBOLIC)
endif()
