# ut_delay_import_libraries(VAR DLL...): sets VAR to import libraries that
# bind each system DLL on the first call into it instead of at start-up, made
# at build time from the toolchain's own import library of that DLL (see
# MakeDelayImportLibrary.cmake), and the target ut_delay_imports that makes them.
function(ut_delay_import_libraries var)
  set(libraries)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol_prefix _)
  endif()
  foreach(dll IN LISTS ARGN)
    find_library(UT_IMPORT_LIBRARY_${dll} ${dll} REQUIRED NO_CACHE)
    set(library ${CMAKE_BINARY_DIR}/delay-imports/lib${dll}.a)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND}
              -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DDLL=${dll}.dll -DSYMBOL_PREFIX=${symbol_prefix}
              -DIMPORT_LIBRARY=${UT_IMPORT_LIBRARY_${dll}} -DOUTPUT=${library}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MakeDelayImportLibrary.cmake
      DEPENDS ${UT_IMPORT_LIBRARY_${dll}} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MakeDelayImportLibrary.cmake
      COMMENT "Making the delay-load import library of ${dll}.dll"
      VERBATIM)
    list(APPEND libraries ${library})
  endforeach()
  add_custom_target(ut_delay_imports DEPENDS ${libraries})
  set(${var} ${libraries} PARENT_SCOPE)
endfunction()
