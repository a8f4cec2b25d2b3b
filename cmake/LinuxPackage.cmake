# The Linux parts of the folder users get, under share/ beside the program:
# the desktop entry, the AppStream metadata, the icon in the hicolor theme's
# sizes (rendered from the same SVG as icon 128), the manual pages, the
# copyright and the changelog; bin/verupgen; and verupcopy beside the
# program, where it finds PROG/ without being told. CPack packs the folder as a
# .tar.gz and as a .deb; the .deb puts the folder in /opt/542UpdateTool, its
# share/ in /usr/share and the programs on the PATH (DebLayout.cmake).
find_program(UT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(UT_GZIP gzip REQUIRED)

set(UT_MAKER "Update Tool Team")
set(UT_MAINTAINER "${UT_MAKER} <update-tool@tavrio.example>")
set(UT_HOMEPAGE https://tavrio.example/update-tool)
set(deb_package 542updatetool)
set(linux_source ${PROJECT_SOURCE_DIR}/app/linux)
set(linux_binary ${PROJECT_BINARY_DIR}/linux)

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

# The description, written once: the .deb's extended description and the
# paragraphs of the AppStream metadata.
file(READ ${linux_source}/description.txt description)
string(STRIP "${description}" description)
string(REGEX REPLACE "\n\n+" "</p>\n    <p>" paragraphs "${description}")
set(UT_DESCRIPTION_PARAGRAPHS "    <p>${paragraphs}</p>")
set(metainfo ${linux_binary}/${UT_DESKTOP_ID}.metainfo.xml)
configure_file(${linux_source}/metainfo.xml.in ${metainfo} @ONLY)
configure_file(${linux_source}/copyright ${linux_binary}/copyright @ONLY)
configure_file(${linux_source}/changelog.in ${linux_binary}/changelog @ONLY)

# Compressed as Debian has them: gzip -9, without the file's name and time,
# so that the same sources give the same bytes.
set(gzipped)
foreach(source ${linux_binary}/changelog ${linux_source}/542UpdateTool.1 ${PROJECT_SOURCE_DIR}/tools/verupgen.1
               ${PROJECT_SOURCE_DIR}/tools/verupcopy.1)
  get_filename_component(name ${source} NAME)
  set(gz ${linux_binary}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${UT_GZIP} -9nc ${source} > ${gz}
    DEPENDS ${source})
  list(APPEND gzipped ${gz})
endforeach()
add_custom_target(ut_linux_package_files ALL DEPENDS ${icon_pngs} ${gzipped})

install(TARGETS verupgen RUNTIME DESTINATION bin)
install(TARGETS verupcopy RUNTIME DESTINATION .)
install(FILES ${linux_source}/${UT_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${metainfo} DESTINATION share/metainfo)
install(DIRECTORY ${hicolor}/ DESTINATION share/icons/hicolor)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${linux_binary}/542UpdateTool.1.gz ${linux_binary}/verupgen.1.gz
              ${linux_binary}/verupcopy.1.gz DESTINATION share/man/man1)
install(FILES ${linux_binary}/copyright ${linux_binary}/changelog.gz DESTINATION share/doc/${deb_package})

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION "${description}")
set(CPACK_DEBIAN_PACKAGE_NAME ${deb_package})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${UT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${UT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's icon is an SVG that Qt draws through a plugin, which no
# linked library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# Instructions opens the PDFs with xdg-open, which starts the desktop's PDF
# viewer. Where none is installed, apt takes the first alternative:
# qpdfview, a viewer with menus and a toolbar on the same Qt as the program,
# which adds the fewest packages of such viewers on a minimal system. On a
# Wayland desktop the program's windows need Qt's Wayland platform plugin;
# UDisks2 ejects the stick once the update is on it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qpdfview | pdf-viewer, qt6-wayland, udisks2")
set(CPACK_UT_LINTIAN_OVERRIDES ${linux_source}/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebLayout.cmake)
# Beside the .deb its -dbgsym package, from the build's unstripped programs.
set(debug_programs $<TARGET_FILE:verupgen> $<TARGET_FILE:verupcopy>)
if(TARGET 542UpdateTool)
  list(APPEND debug_programs $<TARGET_FILE:542UpdateTool>)
endif()
set(CPACK_UT_DEBUG_PROGRAMS_FILE ${linux_binary}/debug-programs.txt)
file(GENERATE OUTPUT ${CPACK_UT_DEBUG_PROGRAMS_FILE} CONTENT "${debug_programs}")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebMembers.cmake ${CMAKE_CURRENT_LIST_DIR}/DebugSymbols.cmake)
