# The folder users get, made by `cmake --install` and packed by CPack as a
# ZIP (Windows) or a .tar.gz and a .deb (Linux): the program, the five
# instruction documents and PROG\ (verup.inf and the files it names), all at
# the folder's root; on Linux also share/ with the desktop entry and icons.
add_subdirectory(docs)

if(TARGET 542UpdateTool)
  install(TARGETS 542UpdateTool RUNTIME DESTINATION .)
endif()
install(FILES ${UT_INSTRUCTION_DOCUMENTS} DESTINATION .)
install(DIRECTORY ${UT_SAMPLE_DIR}/ DESTINATION PROG)

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(package_system win64)
elseif(WIN32)
  set(package_system win32)
else()
  set(package_system linux)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Notices.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/LinuxPackage.cmake)
endif()
# The sanitizers' builds are for testing: only a release build makes the
# packages, which are named as users get them.
if(UT_SANITIZE)
  return()
endif()
set(CPACK_PACKAGE_NAME 542UpdateTool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME 542UpdateTool-${PROJECT_VERSION}-${package_system})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "System Update for Tavrio")
# Beside each package, PACKAGE.sha256 with its SHA-256 sum, in the form that
# sha256sum -c reads.
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_UT_SOURCE_DATE_EPOCH ${UT_SOURCE_DATE_EPOCH})
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StagedFiles.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageGenerator.cmake)
include(CPack)
