# Runs verupgen as a user would: names from the arguments and from a list
# file, refused names, and the options: mistyped ones refused with the usage,
# help and version, and "--" before names that begin with a dash. VERSION is
# the version it must report.
include(${CMAKE_CURRENT_LIST_DIR}/VerupgenRun.cmake)

string(REPEAT "A" 111 long_name)
make_update_files(A.BIN B Menü.dat Été.txt -dash.bin ${long_name})

# A list file as a Windows editor saves it: byte order mark, CRLF, a blank
# line, and a name in UTF-8 that goes into the manifest as Windows-1252.
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${WORK_DIR}/names.txt "${byte_order_mark}Menü.dat\r\n\r\nB\r\n")
run_verupgen(0 --cp1252 -o ${prog}/verup.inf A.BIN -l ${WORK_DIR}/names.txt)
if(NOT errors MATCHES "read right only on PCs whose ANSI code page is Windows-1252")
  message(FATAL_ERROR "no word on the code page: ${errors}")
endif()
expect_manifest(${prog}/verup.inf "
  16000000 20004205 0000000000000000 412e42494e 00
  19000000 20004205 0000000000000000 4d656efc2e646174 00
  12000000 20004205 0000000000000000 42 00")

# ASCII names get no word on the code page, even where a record's size byte
# is 0x80 or more (a name of 111 characters makes a record of 128 bytes).
run_verupgen(0 --cp1252 -o ${prog}/long.inf ${long_name})
if(errors MATCHES "code page")
  message(FATAL_ERROR "a word on the code page for ASCII names: ${errors}")
endif()

# A non-ASCII name given on the command line arrives intact; without
# --cp1252 it is refused, since it would read differently on other PCs.
run_verupgen(0 -o ${prog}/accented.inf --cp1252 "Été.txt")
expect_manifest(${prog}/accented.inf "18000000 20004205 0000000000000000 c974e92e747874 00")
run_verupgen(1 -o ${prog}/ascii.inf "Été.txt")
if(NOT errors MATCHES "outside printable ASCII")
  message(FATAL_ERROR "a non-ASCII name without --cp1252: ${errors}")
endif()
expect_no_file(${prog}/ascii.inf "a non-ASCII name without --cp1252")

# A device name, with or without an extension, is refused.
run_verupgen(1 -o ${prog}/device.inf A.BIN com1.txt)
if(NOT errors MATCHES "\"com1\\.txt\": the name names a Windows device")
  message(FATAL_ERROR "unexpected message: ${errors}")
endif()

# A glob over the update folder lists the manifest itself (and Windows would
# open verup.inf for VERUP.INF): refused, and the manifest there stays as it was.
foreach(listed verup.inf VERUP.INF)
  file(WRITE ${prog}/verup.inf "earlier")
  run_verupgen(1 -o ${prog}/verup.inf A.BIN ${listed} B)
  if(NOT errors MATCHES "\"${listed}\": the name is the manifest's own")
    message(FATAL_ERROR "the manifest listed as ${listed}: ${errors}")
  endif()
  file(READ ${prog}/verup.inf kept)
  if(NOT kept STREQUAL "earlier")
    message(FATAL_ERROR "the manifest was replaced although ${listed} was refused")
  endif()
endforeach()

# Refused names: each one quoted with why, all in one run, and nothing is
# written. Names equal in any letter case are one file on a FAT stick.
run_verupgen(1 --cp1252 -o ${prog}/refused.inf A.BIN ..\\B.BIN TAVRIO.BIN Menü.dat
             tavrio.bin MENÜ.DAT)
foreach(line
    "\"\\.\\.\\\\B\\.BIN\": the name contains a '\\.\\.' segment"
    "\"tavrio\\.bin\": the same name as \"TAVRIO\\.BIN\" on a FAT stick"
    "\"MENÜ\\.DAT\": the same name as \"Menü\\.dat\" on a FAT stick"
    "nothing written")
  if(NOT errors MATCHES "(^|\n)verupgen: ${line}")
    message(FATAL_ERROR "no \"${line}\" in:\n${errors}")
  endif()
endforeach()
expect_no_file(${prog}/refused.inf "a refused name")

# A usage error: exit status 2, the message naming what is wrong, the usage
# line, and no manifest (nor a file named like the mistyped option).
function(expect_usage_error message)
  run_verupgen(2 ${ARGN})
  if(NOT errors MATCHES "verupgen: ${message}\nusage: verupgen \\[--cp1252\\] \\[--no-check\\] -o FILE")
    message(FATAL_ERROR "verupgen ${ARGN}: no \"${message}\" and usage line:\n${errors}")
  endif()
  file(GLOB written ${prog}/*.inf ${prog}/--* ${WORK_DIR}/--*)
  list(FILTER written EXCLUDE REGEX "/(verup|long|accented)\\.inf$")
  if(written)
    message(FATAL_ERROR "verupgen ${ARGN} wrote ${written}")
  endif()
endfunction()
expect_usage_error("unknown option '--cp1225'" -o ${prog}/typo.inf --cp1225 A.BIN)
expect_usage_error("unknown option '-x'" -o ${prog}/typo.inf -x A.BIN)
expect_usage_error("unknown option '--help=yes'" --help=yes)
expect_usage_error("option -o needs a value" A.BIN -o)
expect_usage_error("option -l needs a value" -o ${prog}/typo.inf A.BIN -l)
expect_usage_error("more than one output file given" -o ${prog}/a.inf -o ${prog}/b.inf A.BIN)
expect_usage_error("no output file given" A.BIN)

# Each exit status the manual page gives: arguments (joined by ',') and the
# status; no manifest is left behind unless the status is 0.
foreach(case
    "0|-o,${prog}/status.inf,A.BIN"
    "1|-o,${prog}/status.inf,A.BIN,com1.txt"
    "1|-o,${prog}/status.inf,-l,${WORK_DIR}/missing.txt"
    "1|-o,${prog}/status.inf,NOT-THERE.BIN"
    "1|-o,${WORK_DIR}/no-such-folder/verup.inf,A.BIN"
    "2|-o,${prog}/status.inf,--cp1225,A.BIN"
    "2|A.BIN")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 status)
  list(GET case 1 arguments)
  string(REPLACE "," ";" arguments "${arguments}")
  file(REMOVE ${prog}/status.inf)
  run_verupgen(${status} ${arguments})
  if(NOT status EQUAL 0)
    expect_no_file(${prog}/status.inf "verupgen ${arguments}")
  endif()
endforeach()

# Help, asked for either way, goes to the standard output with status 0; so
# does the version.
foreach(help_option -h --help)
  run_verupgen(0 ${help_option})
  if(NOT output MATCHES "^usage: verupgen .*--no-check .*--version" OR errors)
    message(FATAL_ERROR "verupgen ${help_option} printed\n${output}\nand\n${errors}")
  endif()
endforeach()
run_verupgen(0 --version)
if(NOT output STREQUAL "verupgen ${VERSION}\n")
  message(FATAL_ERROR "verupgen --version printed \"${output}\"")
endif()

# After "--" an argument that begins with a dash is a name.
run_verupgen(0 -o ${prog}/dash.inf -- -dash.bin)
expect_manifest(${prog}/dash.inf "1a000000 20004205 0000000000000000 2d646173682e62696e 00")
