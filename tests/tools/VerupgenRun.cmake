# What the verupgen tests share: a fresh WORK_DIR with an update folder PROG
# in it, and verupgen run there as a user would. VERUPGEN is the program,
# EMULATOR what runs it (Wine for a Windows build, or empty).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/PROG)
set(prog ${WORK_DIR}/PROG)

# Runs verupgen in WORK_DIR, expecting the exit status; sets output and errors.
function(run_verupgen expected_status)
  execute_process(COMMAND ${EMULATOR} ${VERUPGEN} ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "verupgen ${ARGN}: exit status ${status}, expected ${expected_status}\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_manifest path expected_hex)
  file(READ ${path} actual_hex HEX)
  string(REGEX REPLACE "[ \n]" "" expected_hex "${expected_hex}")
  if(NOT actual_hex STREQUAL expected_hex)
    message(FATAL_ERROR "${path} holds\n${actual_hex}\nexpected\n${expected_hex}")
  endif()
endfunction()

function(expect_no_file path why)
  if(EXISTS ${path})
    message(FATAL_ERROR "${why}: ${path} was written")
  endif()
endfunction()

# Update files in PROG under each name given.
function(make_update_files)
  foreach(name IN LISTS ARGN)
    file(WRITE ${prog}/${name} "${name}")
  endforeach()
endfunction()
