# The Windows resources: ui/ui.rc (dialog templates 100, 102, 129 and icon
# 128) and app/app.rc (version block and application manifest), compiled by
# windres into the object library ut_resources, which the program and the
# window tests link.
if(NOT WIN32)
  return()
endif()

enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/Icon.cmake)

set(UT_RESOURCE_BINARY_DIR ${PROJECT_BINARY_DIR}/resources)
set(UT_ICON ${UT_RESOURCE_BINARY_DIR}/542UpdateTool.ico)
ut_make_icon(${PROJECT_SOURCE_DIR}/ui/icon/542UpdateTool.svg ${UT_ICON})

add_library(ut_resources OBJECT ${PROJECT_SOURCE_DIR}/ui/ui.rc ${PROJECT_SOURCE_DIR}/app/app.rc)
# windres searches the include folders for the files that the scripts name.
target_include_directories(ut_resources PRIVATE
  ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/app ${UT_RESOURCE_BINARY_DIR})
# Only the definitions of ut_options: its warning flags mean nothing to windres.
target_compile_definitions(ut_resources PRIVATE
  $<TARGET_PROPERTY:ut_options,INTERFACE_COMPILE_DEFINITIONS>)
set_source_files_properties(${PROJECT_SOURCE_DIR}/ui/ui.rc PROPERTIES OBJECT_DEPENDS ${UT_ICON})
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/app.rc PROPERTIES
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/app/542UpdateTool.manifest)
