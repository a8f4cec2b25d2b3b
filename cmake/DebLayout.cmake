# Run by CPack on the staged files before it packs them: for the .deb, the
# folder's share/ moves to /usr/share, where desktops, AppStream, man and
# dpkg look for what the package brings, its bin/ (verupgen) to /usr/bin,
# /usr/bin/542UpdateTool and /usr/bin/verupcopy start the programs in the
# folder, and lintian's overrides come along.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(folder ${staged}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/usr)
file(RENAME ${folder}/share ${staged}/usr/share)
file(RENAME ${folder}/bin ${staged}/usr/bin)
foreach(program 542UpdateTool verupcopy)
  if(EXISTS ${folder}/${program})
    # A script that starts it rather than a link: CPack sizes a link by what
    # it points to on the building machine, where another build's package may
    # be installed at the time, and the .deb would not come out the same.
    file(WRITE ${staged}/usr/bin/${program}
      "#!/bin/sh\nexec ${CPACK_PACKAGING_INSTALL_PREFIX}/${program} \"$@\"\n")
    file(CHMOD ${staged}/usr/bin/${program}
      PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
file(MAKE_DIRECTORY ${staged}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_UT_LINTIAN_OVERRIDES} ${staged}/usr/share/lintian/overrides/${CPACK_DEBIAN_PACKAGE_NAME})
