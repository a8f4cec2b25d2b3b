# The Linux parts of the folder users get: the desktop entry and the icon in
# the hicolor theme's sizes (rendered from the same SVG as icon 128), under
# share/ beside the program. CPack packs the folder as a .tar.gz and as a
# .deb; the .deb puts the folder in /opt/542UpdateTool, its share/ in
# /usr/share and the program on the PATH (DebLayout.cmake).
find_program(UT_RSVG_CONVERT rsvg-convert REQUIRED)

set(icon_svg ${PROJECT_SOURCE_DIR}/ui/icon/542UpdateTool.svg)
set(hicolor ${PROJECT_BINARY_DIR}/hicolor)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${hicolor}/${size}x${size}/apps/542UpdateTool.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${hicolor}/${size}x${size}/apps
    COMMAND ${UT_RSVG_CONVERT} -w ${size} -h ${size} ${icon_svg} -o ${png}
    DEPENDS ${icon_svg}
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(ut_hicolor_icons ALL DEPENDS ${icon_pngs})

install(FILES ${PROJECT_SOURCE_DIR}/app/linux/542UpdateTool.desktop DESTINATION share/applications)
install(DIRECTORY ${hicolor}/ DESTINATION share/icons/hicolor)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_DEBIAN_PACKAGE_NAME 542updatetool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavrio update tool developers <tavrio-update@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's icon is an SVG that Qt draws through a plugin, which no
# linked library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageGenerator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebLayout.cmake)
