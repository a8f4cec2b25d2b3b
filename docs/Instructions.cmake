# ut_typeset_instructions(TARGET SYSTEM FOLDER [DOCUMENTS variable]): a target
# that typesets the five instruction documents for the program of SYSTEM
# (linux or windows) into FOLDER, from the one set of groff sources beside
# this file; the variable, when named, lists the PDFs.
include_guard(GLOBAL)
find_program(UT_GROFF groff REQUIRED)

function(ut_typeset_instructions target system folder)
  cmake_parse_arguments(T "" "DOCUMENTS" "" ${ARGN})
  if(system STREQUAL "linux")
    set(linux 1)
  elseif(system STREQUAL "windows")
    set(linux 0)
  else()
    message(FATAL_ERROR "no instruction documents for the system ${system}")
  endif()
  set(sources ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(MAKE_DIRECTORY ${folder})
  set(documents)
  foreach(language EN FR GE ES NL)
    set(source ${sources}/Tavrio_${language}.ms)
    set(pdf ${folder}/Tavrio_${language}.pdf)
    add_custom_command(OUTPUT ${pdf}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${UT_GROFF} -DSOURCE=${source} -DPDF=${pdf} -DFOR_LINUX=${linux}
              -P ${sources}/MakePdf.cmake
      DEPENDS ${source} ${sources}/instructions.tmac ${sources}/MakePdf.cmake
      COMMENT "Typesetting Tavrio_${language}.pdf for ${system}"
      VERBATIM)
    list(APPEND documents ${pdf})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${documents})
  if(T_DOCUMENTS)
    set(${T_DOCUMENTS} ${documents} PARENT_SCOPE)
  endif()
endfunction()
