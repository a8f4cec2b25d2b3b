# The resources of the windows, in the object library ut_resources that the
# program and the window tests link. Windows: ui/ui.rc (dialog templates 100,
# 102, 129 and icon 128) and app/app.rc (version block and application
# manifest), compiled by windres. Qt: the dialog templates and icon ids of
# ui/ui.rc as data made by ut_dialog_template_gen, and the icon's vector
# image compiled in.
if(UT_QT)
  set(UT_RESOURCE_BINARY_DIR ${PROJECT_BINARY_DIR}/resources)
  set(templates ${UT_RESOURCE_BINARY_DIR}/DialogTemplates.cpp)
  add_custom_command(OUTPUT ${templates}
    COMMAND ut_dialog_template_gen ${PROJECT_SOURCE_DIR}/ui/ui.rc ui/resource.h ${templates}
    DEPENDS ut_dialog_template_gen ${PROJECT_SOURCE_DIR}/ui/ui.rc
    COMMENT "Making the dialog templates of ui/ui.rc")
  set(qrc ${UT_RESOURCE_BINARY_DIR}/icons.qrc)
  file(WRITE ${qrc}
    "<RCC><qresource prefix=\"/icons\">\n"
    "  <file alias=\"542UpdateTool.svg\">${PROJECT_SOURCE_DIR}/ui/icon/542UpdateTool.svg</file>\n"
    "</qresource></RCC>\n")
  qt6_add_resources(icon_sources ${qrc})
  add_library(ut_resources OBJECT ${templates} ${icon_sources})
  target_link_libraries(ut_resources PRIVATE ut_framework ut_options)
  return()
endif()
if(NOT WIN32)
  return()
endif()

enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/Icon.cmake)

set(UT_RESOURCE_BINARY_DIR ${PROJECT_BINARY_DIR}/resources)
set(UT_ICON ${UT_RESOURCE_BINARY_DIR}/542UpdateTool.ico)
ut_make_icon(${PROJECT_SOURCE_DIR}/ui/icon/542UpdateTool.svg ${UT_ICON})

# The manifest names the program's processor: x86 for the 32-bit release
# program, amd64 for the 64-bit build.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(UT_MANIFEST_ARCH amd64)
else()
  set(UT_MANIFEST_ARCH x86)
endif()
set(UT_MANIFEST ${UT_RESOURCE_BINARY_DIR}/542UpdateTool.manifest)
configure_file(${PROJECT_SOURCE_DIR}/app/542UpdateTool.manifest.in ${UT_MANIFEST} @ONLY)

add_library(ut_resources OBJECT ${PROJECT_SOURCE_DIR}/ui/ui.rc ${PROJECT_SOURCE_DIR}/app/app.rc)
# windres searches the include folders for the files that the scripts name.
target_include_directories(ut_resources PRIVATE
  ${PROJECT_SOURCE_DIR} ${UT_RESOURCE_BINARY_DIR})
# Only the definitions of ut_options: its warning flags mean nothing to windres.
target_compile_definitions(ut_resources PRIVATE
  $<TARGET_PROPERTY:ut_options,INTERFACE_COMPILE_DEFINITIONS>)
set_source_files_properties(${PROJECT_SOURCE_DIR}/ui/ui.rc PROPERTIES OBJECT_DEPENDS ${UT_ICON})
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/app.rc PROPERTIES
  OBJECT_DEPENDS ${UT_MANIFEST})
