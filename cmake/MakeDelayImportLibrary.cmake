# Makes OUTPUT, an import library of DLL whose functions are bound on their
# first call (through the runtime's __delayLoadHelper2), with every function
# of the toolchain's import library IMPORT_LIBRARY. A function there has a
# thunk (an nm "T" symbol) named SYMBOL_PREFIX (an underscore on 32-bit
# Windows) and the function's name; a stdcall name ends in "@" and its
# arguments' size, which dlltool's --kill-at leaves out of the name the DLL is
# asked for.
execute_process(COMMAND ${NM} -g ${IMPORT_LIBRARY}
  RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIBRARY} (${status}):\n${errors}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" functions "${symbols}")
list(TRANSFORM functions REPLACE "^[0-9a-f]+ T ${SYMBOL_PREFIX}" "")
if(NOT functions)
  message(FATAL_ERROR "no function found in ${IMPORT_LIBRARY}")
endif()
list(REMOVE_DUPLICATES functions)
list(JOIN functions "\n" exports)
file(WRITE ${OUTPUT}.def "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${OUTPUT}.def --output-delaylib ${OUTPUT}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} cannot make ${OUTPUT} (${status}):\n${errors}")
endif()
