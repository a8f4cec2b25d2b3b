# Packs the build with CPack and checks the archive (the ZIP on Windows, the
# .tar.gz on Linux): its SHA-256 sum beside it; one folder, named as the package, holding the program
# (when PROGRAM is set), the five instruction documents and PROG/ with
# verup.inf and exactly the files that verup.inf names; on Linux also
# bin/verupgen, verupcopy and under share/ the desktop entry and the AppStream metadata
# named by DESKTOP_ID, the icons, the manual pages, the copyright and the
# changelog; on Windows THIRD-PARTY-NOTICES.txt. When MAP (the program's link
# map) and NOTICES (a file of the package) are given, every file from outside
# the build that the linker put into the program (a start-up object, or an
# archive that gave a member) is named in NOTICES.
include(${BUILD_DIR}/CPackConfig.cmake)
set(PACKAGE_NAME ${CPACK_PACKAGE_FILE_NAME})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)

if(CPACK_GENERATOR STREQUAL "ZIP")
  set(archive ${WORK_DIR}/${PACKAGE_NAME}.zip)
else()
  set(CPACK_GENERATOR TGZ)
  set(archive ${WORK_DIR}/${PACKAGE_NAME}.tar.gz)
endif()
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G ${CPACK_GENERATOR} -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS ${archive})
  message(FATAL_ERROR "cpack did not make ${archive} (${status}):\n${output}")
endif()

# Beside the archive its SHA-256 sum, as sha256sum writes and checks it.
file(SHA256 ${archive} sum)
get_filename_component(archive_name ${archive} NAME)
if(NOT EXISTS ${archive}.sha256)
  message(FATAL_ERROR "cpack made no ${archive_name}.sha256 beside ${archive_name}")
endif()
file(READ ${archive}.sha256 sum_line)
if(NOT sum_line STREQUAL "${sum}  ${archive_name}\n")
  message(FATAL_ERROR "${archive_name}.sha256 says '${sum_line}', the archive's SHA-256 is ${sum}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${archive} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${WORK_DIR}/unpacked)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "/$")  # folders
list(SORT entries)

# The names in verup.inf: records of size, tag and eight unused bytes, then
# the name up to its end zero.
file(READ ${WORK_DIR}/unpacked/${PACKAGE_NAME}/PROG/verup.inf manifest HEX)
string(LENGTH "${manifest}" manifest_length)
set(names)
set(record 0)
while(record LESS manifest_length)
  set(size 0)
  foreach(byte 3 2 1 0)
    math(EXPR at "${record} + ${byte} * 2")
    string(SUBSTRING "${manifest}" ${at} 2 digits)
    math(EXPR size "${size} * 256 + 0x${digits}")
  endforeach()
  set(name "")
  math(EXPR at "${record} + 32")
  string(SUBSTRING "${manifest}" ${at} 2 digits)
  while(NOT digits STREQUAL "00")
    math(EXPR code "0x${digits}")
    string(ASCII ${code} character)
    string(APPEND name "${character}")
    math(EXPR at "${at} + 2")
    string(SUBSTRING "${manifest}" ${at} 2 digits)
  endwhile()
  list(APPEND names ${name})
  math(EXPR record "${record} + ${size} * 2")
endwhile()

set(expected)
if(PROGRAM)
  list(APPEND expected ${PACKAGE_NAME}/${PROGRAM})
endif()
foreach(language EN FR GE ES NL)
  list(APPEND expected ${PACKAGE_NAME}/Tavrio_${language}.pdf)
endforeach()
list(APPEND expected ${PACKAGE_NAME}/PROG/verup.inf)
if(CPACK_GENERATOR STREQUAL "ZIP")
  list(APPEND expected ${PACKAGE_NAME}/THIRD-PARTY-NOTICES.txt)
endif()
if(CPACK_GENERATOR STREQUAL "TGZ")
  list(APPEND expected
    ${PACKAGE_NAME}/bin/verupgen
    ${PACKAGE_NAME}/verupcopy
    ${PACKAGE_NAME}/share/applications/${DESKTOP_ID}.desktop
    ${PACKAGE_NAME}/share/metainfo/${DESKTOP_ID}.metainfo.xml
    ${PACKAGE_NAME}/share/icons/hicolor/scalable/apps/542UpdateTool.svg
    ${PACKAGE_NAME}/share/man/man1/542UpdateTool.1.gz
    ${PACKAGE_NAME}/share/man/man1/verupgen.1.gz
    ${PACKAGE_NAME}/share/man/man1/verupcopy.1.gz
    ${PACKAGE_NAME}/share/doc/542updatetool/copyright
    ${PACKAGE_NAME}/share/doc/542updatetool/changelog.gz)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected ${PACKAGE_NAME}/share/icons/hicolor/${size}x${size}/apps/542UpdateTool.png)
  endforeach()
endif()
foreach(name IN LISTS names)
  list(APPEND expected ${PACKAGE_NAME}/PROG/${name})
endforeach()
list(SORT expected)

if(NOT entries STREQUAL expected OR NOT names)
  string(REPLACE ";" "\n  " entries "${entries}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "${archive} holds\n  ${entries}\nexpected\n  ${expected}")
endif()

if(MAP)
  file(STRINGS ${MAP} map_lines)
  set(linked)
  foreach(line IN LISTS map_lines)
    set(path "")
    if(line MATCHES "^LOAD (/[^ ]+\\.o)$")
      set(path ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(/[^ (]+\\.a)\\(")
      set(path ${CMAKE_MATCH_1})
    endif()
    if(path)
      get_filename_component(name ${path} NAME)
      list(APPEND linked ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  file(READ ${WORK_DIR}/unpacked/${PACKAGE_NAME}/${NOTICES} notices)
  set(unnamed)
  foreach(name IN LISTS linked)
    string(REPLACE "+" "\\+" pattern "${name}")
    string(REPLACE "." "\\." pattern "${pattern}")
    if(NOT notices MATCHES "(^|[^A-Za-z0-9_.+-])${pattern}([^A-Za-z0-9_.+-]|$)")
      list(APPEND unnamed ${name})
    endif()
  endforeach()
  if(NOT linked OR unnamed)
    message(FATAL_ERROR "${NOTICES} in ${archive_name} gives no notice of these parts that the linker put into the program: ${unnamed} (of ${linked})")
  endif()
endif()
