# Runs verupgen as a user would: names from the arguments and from a list
# file, a refused name, a missing output. VERUPGEN is the program, EMULATOR
# what runs it (Wine for a Windows build, or empty), WORK_DIR a scratch folder.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_verupgen expected_status)
  execute_process(COMMAND ${EMULATOR} ${VERUPGEN} ${ARGN}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "verupgen ${ARGN}: exit status ${status}, expected ${expected_status}\n${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_manifest path expected_hex)
  file(READ ${path} actual_hex HEX)
  string(REGEX REPLACE "[ \n]" "" expected_hex "${expected_hex}")
  if(NOT actual_hex STREQUAL expected_hex)
    message(FATAL_ERROR "${path} holds\n${actual_hex}\nexpected\n${expected_hex}")
  endif()
endfunction()

# A list file as a Windows editor saves it: byte order mark, CRLF, a blank
# line, and a name in UTF-8 that goes into the manifest as Windows-1252.
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${WORK_DIR}/names.txt "${byte_order_mark}Menü.dat\r\n\r\nB\r\n")
run_verupgen(0 --cp1252 -o ${WORK_DIR}/verup.inf A.BIN -l ${WORK_DIR}/names.txt)
if(NOT errors MATCHES "read right only on PCs whose ANSI code page is Windows-1252")
  message(FATAL_ERROR "no word on the code page: ${errors}")
endif()
expect_manifest(${WORK_DIR}/verup.inf "
  16000000 20004205 0000000000000000 412e42494e 00
  19000000 20004205 0000000000000000 4d656efc2e646174 00
  12000000 20004205 0000000000000000 42 00")

# ASCII names get no word on the code page, even where a record's size byte
# is 0x80 or more (a name of 111 characters makes a record of 128 bytes).
string(REPEAT "A" 111 long_name)
run_verupgen(0 --cp1252 -o ${WORK_DIR}/long.inf ${long_name})
if(errors MATCHES "code page")
  message(FATAL_ERROR "a word on the code page for ASCII names: ${errors}")
endif()

# A non-ASCII name given on the command line arrives intact; without
# --cp1252 it is refused, since it would read differently on other PCs.
run_verupgen(0 -o ${WORK_DIR}/accented.inf --cp1252 "Été.txt")
expect_manifest(${WORK_DIR}/accented.inf "18000000 20004205 0000000000000000 c974e92e747874 00")
run_verupgen(1 -o ${WORK_DIR}/ascii.inf "Été.txt")
if(NOT errors MATCHES "outside printable ASCII" OR EXISTS ${WORK_DIR}/ascii.inf)
  message(FATAL_ERROR "a non-ASCII name without --cp1252: ${errors}")
endif()

# A device name, with or without an extension, is refused.
run_verupgen(1 -o ${WORK_DIR}/device.inf A.BIN com1.txt)
if(NOT errors MATCHES "\"com1\\.txt\": the name names a Windows device")
  message(FATAL_ERROR "unexpected message: ${errors}")
endif()

# A refused name: the message quotes it, says why, and nothing is written.
run_verupgen(1 -o ${WORK_DIR}/refused.inf A.BIN ..\\B.BIN)
if(NOT errors MATCHES "\"\\.\\.\\\\B\\.BIN\": the name contains a '\\.\\.' segment; nothing written")
  message(FATAL_ERROR "unexpected message: ${errors}")
endif()
if(EXISTS ${WORK_DIR}/refused.inf)
  message(FATAL_ERROR "a refused manifest was written")
endif()

run_verupgen(2 A.BIN)
run_verupgen(2 -o ${WORK_DIR}/none.inf -l ${WORK_DIR}/missing.txt)
