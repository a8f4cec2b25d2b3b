# Fails when the program holds code of the test support: a symbol from its
# namespaces or classes, or one of its names among the program's texts (narrow
# or UTF-16, as window class names are).
set(forbidden "PostTarget|ui_driver|testing_support|WindowDriver|DocumentHandler")

execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols ERROR_QUIET)
string(REGEX MATCHALL "[^\n]*(${forbidden})[^\n]*" found "${symbols}")
foreach(encoding UTF-8 UTF-16LE)
  file(STRINGS ${PROGRAM} texts ENCODING ${encoding} REGEX "${forbidden}")
  list(APPEND found ${texts})
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${PROGRAM} holds test support:\n  ${lines}")
endif()
