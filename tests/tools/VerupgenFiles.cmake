# verupgen and the files a manifest names: each must be a regular file in the
# manifest's folder unless --no-check is given; and the manifest is replaced
# whole or not at all. WRITE_LIMIT_CASE, when true, also runs verupgen with a
# file size limit that makes its write fail (natively, through sh).
include(${CMAKE_CURRENT_LIST_DIR}/VerupgenRun.cmake)

make_update_files(A.BIN sub/B.BIN)
file(MAKE_DIRECTORY ${prog}/FOLDER.BIN)
file(WRITE ${WORK_DIR}/HERE.BIN "beside PROG, not in it")

# Each missing name is named, with the folder looked in; nothing is written.
function(expect_missing why)
  run_verupgen(1 -o ${prog}/verup.inf ${ARGN})
  if(NOT errors MATCHES "\"${why}.*nothing written")
    message(FATAL_ERROR "verupgen ${ARGN}: no \"${why}\" in\n${errors}")
  endif()
  expect_no_file(${prog}/verup.inf "verupgen ${ARGN}")
endfunction()
expect_missing("C.BIN\": no such file in [^\n]*PROG" A.BIN C.BIN)
expect_missing("D.BIN\": no such file in [^\n]*PROG\nverupgen: \"E.BIN\": no such file" D.BIN E.BIN)
expect_missing("FOLDER.BIN\": not a regular file in [^\n]*PROG" FOLDER.BIN)
expect_missing("HERE.BIN\": no such file in [^\n]*PROG" HERE.BIN)
expect_missing("sub\\\\C.BIN\": no such file" sub\\C.BIN)

run_verupgen(0 -o ${prog}/verup.inf A.BIN sub\\B.BIN)
expect_manifest(${prog}/verup.inf "
  16000000 20004205 0000000000000000 412e42494e 00
  1a000000 20004205 0000000000000000 7375625c422e42494e 00")
run_verupgen(0 --no-check -o ${prog}/later.inf C.BIN)
expect_manifest(${prog}/later.inf "16000000 20004205 0000000000000000 432e42494e 00")

# A second run replaces the manifest whole, and leaves nothing else behind.
run_verupgen(0 -o ${prog}/verup.inf sub\\B.BIN)
expect_manifest(${prog}/verup.inf "1a000000 20004205 0000000000000000 7375625c422e42494e 00")
function(expect_only_update_files)
  file(GLOB left RELATIVE ${prog} ${prog}/*)
  list(SORT left)
  if(NOT left STREQUAL "A.BIN;FOLDER.BIN;later.inf;sub;verup.inf")
    message(FATAL_ERROR "PROG holds ${left}")
  endif()
endfunction()
expect_only_update_files()

# A manifest that cannot be put in place (a folder stands there) fails and
# leaves nothing of the attempt.
run_verupgen(1 --no-check -o ${prog}/FOLDER.BIN A.BIN)
if(NOT errors MATCHES "cannot write [^\n]*FOLDER.BIN")
  message(FATAL_ERROR "no word on the failed write: ${errors}")
endif()
expect_only_update_files()

# A write that fails half way (the file size limit reached) keeps the
# manifest that was there, whole.
if(WRITE_LIMIT_CASE)
  execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 0; exec \"$0\" -o PROG/verup.inf A.BIN"
                          ${VERUPGEN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT errors MATCHES "cannot write PROG/verup.inf")
    message(FATAL_ERROR "a write past the size limit: exit status ${status}\n${errors}")
  endif()
  expect_manifest(${prog}/verup.inf "1a000000 20004205 0000000000000000 7375625c422e42494e 00")
  expect_only_update_files()
endif()
