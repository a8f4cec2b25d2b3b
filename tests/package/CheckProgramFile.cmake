# Checks the program file for what does not depend on its size: while it
# starts it binds kernel32 and the C runtime only, known DLLs that Windows
# takes from the system folder whatever lies beside the program (it binds the
# other system DLLs on the first call into them, once its entry has limited
# the DLL search to the system folder; and no MinGW runtime DLL has to lie
# beside it), ASLR is on and has the relocations it needs, DEP is on (and
# 64-bit ASLR for the 64-bit program), it is marked aware of terminal servers,
# and it holds no debug information and no symbol table.
cmake_minimum_required(VERSION 3.25)

set(system_dlls kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p -h -t ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE dump ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM} (${status}):\n${errors}")
endif()

set(faults)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  list(APPEND faults "no imported DLL found")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    list(JOIN system_dlls ", " known)
    list(APPEND faults "imports ${dll} at start-up, which is none of ${known}")
  endif()
endforeach()

string(REGEX MATCH "DllCharacteristics[^\n]*(\n\t+[A-Z_]+)*" characteristics "${dump}")
set(flags DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE)
if(dump MATCHES "\nMagic[ \t]+020b")
  list(APPEND flags HIGH_ENTROPY_VA)
endif()
foreach(flag IN LISTS flags)
  if(NOT characteristics MATCHES "\t${flag}(\n|$)")
    list(APPEND faults "${flag} is not set: ${characteristics}")
  endif()
endforeach()
if(NOT dump MATCHES "\n +[0-9]+ \\.reloc ")
  list(APPEND faults "no .reloc section: the system cannot move the program")
endif()

string(REGEX MATCHALL "\n +[0-9]+ \\.debug[^ ]*" debug_sections "${dump}")
if(debug_sections)
  string(REGEX REPLACE "\n +[0-9]+ " "" debug_sections "${debug_sections}")
  list(JOIN debug_sections " " debug_sections)
  list(APPEND faults "debug information: ${debug_sections}")
endif()
if(NOT dump MATCHES "SYMBOL TABLE:\nno symbols")
  list(APPEND faults "it carries a symbol table")
endif()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "${PROGRAM}:\n  ${faults}")
endif()
