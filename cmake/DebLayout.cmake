# Run by CPack on the staged files before it packs them: for the .deb, the
# folder's share/ moves to /usr/share, where desktops, AppStream, man and
# dpkg look for what the package brings, its bin/ (verupgen) to /usr/bin,
# /usr/bin/542UpdateTool points at the program in the folder, and lintian's
# overrides come along.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(folder ${staged}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/usr)
file(RENAME ${folder}/share ${staged}/usr/share)
file(RENAME ${folder}/bin ${staged}/usr/bin)
if(EXISTS ${folder}/542UpdateTool)
  file(CREATE_LINK ${CPACK_PACKAGING_INSTALL_PREFIX}/542UpdateTool ${staged}/usr/bin/542UpdateTool SYMBOLIC)
endif()
file(MAKE_DIRECTORY ${staged}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_UT_LINTIAN_OVERRIDES} ${staged}/usr/share/lintian/overrides/${CPACK_DEBIAN_PACKAGE_NAME})
