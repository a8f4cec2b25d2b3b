# The release, as its changelog (app/linux/changelog.in) says: the newest
# entry's items and date.
#   UT_RELEASE_DATE         its date, YYYY-MM-DD (the AppStream release)
#   UT_RELEASE_NOTES        its items as AppStream description markup
#   UT_SOURCE_DATE_EPOCH    SOURCE_DATE_EPOCH as set, else the release's
#                           time: every time stamp that the build and the
#                           packages write (PE header, PDFs, resources,
#                           archive entries), so that the same sources give
#                           the same bytes
file(READ ${PROJECT_SOURCE_DIR}/app/linux/changelog.in changelog)
string(REGEX MATCH "\n -- [^\n]*[^ ]  ([^\n]+)" trailer "${changelog}")
if(NOT trailer)
  message(FATAL_ERROR "app/linux/changelog.in: no trailer line with the release's date")
endif()
set(release_time "${CMAKE_MATCH_1}")
execute_process(COMMAND date -u -d "${release_time}" +%s
  OUTPUT_VARIABLE UT_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "app/linux/changelog.in: the date '${release_time}' does not read as a date")
endif()
execute_process(COMMAND date -u -d @${UT_RELEASE_EPOCH} +%F
  OUTPUT_VARIABLE UT_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(UT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(UT_SOURCE_DATE_EPOCH ${UT_RELEASE_EPOCH})
endif()

# The newest entry's items ("  * text", continued on lines indented by four).
string(FIND "${changelog}" "${trailer}" end)
string(SUBSTRING "${changelog}" 0 ${end} entry)
string(REGEX REPLACE "\n    " " " entry "${entry}")
string(REPLACE ";" "<semicolon>" entry "${entry}")
string(REGEX MATCHALL "\n  \\* [^\n]+" items "${entry}")
set(UT_RELEASE_NOTES "        <ul>\n")
foreach(item IN LISTS items)
  string(REGEX REPLACE "^\n  \\* " "" item "${item}")
  string(REPLACE "&" "&amp;" item "${item}")
  string(REPLACE "<" "&lt;" item "${item}")
  string(REPLACE "&lt;semicolon>" ";" item "${item}")
  string(APPEND UT_RELEASE_NOTES "          <li>${item}</li>\n")
endforeach()
string(APPEND UT_RELEASE_NOTES "        </ul>")

# Every tool that the build runs, its own commands and the linker included,
# sees that time: rcc, gropdf and the MinGW linker (the PE header's time
# stamp) read SOURCE_DATE_EPOCH. CPack, which stamps archive entries with it,
# is given it by PackageGenerator.cmake.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${UT_SOURCE_DATE_EPOCH}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${UT_SOURCE_DATE_EPOCH}")

# The folders that the sources and the build happen to lie in stay out of
# what the compiler writes (debug information, and so the build id that the
# programs carry): they read as . and build. GCC tries the map given last
# first, and the build folder may lie inside the sources.
if(NOT WIN32)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
