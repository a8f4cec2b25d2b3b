# The notices of what the toolchain links into the programs statically,
# from the machine-readable copyright files of Debian's packages of the
# toolchain, read at configure time.
#
# Windows: THIRD-PARTY-NOTICES.txt beside the program in the folder users
# get: the works that MinGW-w64 links into the exe, each with the files of
# the toolchain that hold it ("Linked in:", which the package test holds
# against the link map), and their copyright notices and licences.
# Linux: UT_GCC_EXCEPTION, the GCC Runtime Library Exception as a paragraph
# of the copyright file (app/linux/copyright names the linked files).

# ut_gcc_runtime_exception(OUT COPYRIGHT_FILE): the exception's text, as the
# GCC package's copyright file gives it.
function(ut_gcc_runtime_exception out copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} is missing: the programs' notices take the GCC Runtime Library Exception from it")
  endif()
  file(READ ${copyright} text)
  string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION\n.*2\\. No Weakening of GCC Copyleft\\.\n\n[^\n]+(\n[^\n]+)*"
    exception "${text}")
  if(NOT exception)
    message(FATAL_ERROR "${copyright} holds no GCC Runtime Library Exception")
  endif()
  set(${out} "${exception}" PARENT_SCOPE)
endfunction()

if(NOT WIN32)
  # The copyright file of the package that holds GCC's start-up file, which
  # the compiler (g++ or clang++) links in.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbeginS.o
    OUTPUT_VARIABLE crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${crtbegin}" crtbegin)
  execute_process(COMMAND dpkg-query -S ${crtbegin} OUTPUT_VARIABLE owner RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:,]+)")
    message(FATAL_ERROR "no Debian package holds ${crtbegin}, whose copyright file the programs' notices need")
  endif()
  ut_gcc_runtime_exception(exception /usr/share/doc/${CMAKE_MATCH_1}/copyright)
  # A paragraph of a Debian copyright file: each line indented, empty ones a dot.
  string(REGEX REPLACE "\n\n" "\n.\n" exception "${exception}")
  string(REGEX REPLACE "\n" "\n " UT_GCC_EXCEPTION " ${exception}")
  return()
endif()

set(mingw_copyright /usr/share/doc/mingw-w64-common/copyright)
if(NOT EXISTS ${mingw_copyright})
  message(FATAL_ERROR "${mingw_copyright} is missing: the notices of the Windows program come from it")
endif()

# The copyright file's paragraphs, each one list item (semicolons kept out of
# the list's way).
file(READ ${mingw_copyright} text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REGEX MATCHALL "[^\n]+(\n[^\n]+)*" paragraphs "${text}")

# ut_notice_paragraphs(OUT REGEX): the Files paragraphs whose first pattern
# matches REGEX, then the stand-alone License paragraphs that they name.
function(ut_notice_paragraphs out regex)
  set(chosen "")
  set(licences "")
  foreach(paragraph IN LISTS paragraphs)
    if(paragraph MATCHES "^Files: ([^\n]+)" AND CMAKE_MATCH_1 MATCHES "${regex}")
      string(APPEND chosen "${paragraph}\n\n")
      if(paragraph MATCHES "\nLicense: ([^\n]+)")
        string(REPLACE " and " ";" names "${CMAKE_MATCH_1}")
        list(APPEND licences ${names})
      endif()
    endif()
  endforeach()
  foreach(paragraph IN LISTS paragraphs)
    if(paragraph MATCHES "^License: ([^\n]+)\n" AND CMAKE_MATCH_1 IN_LIST licences)
      string(APPEND chosen "${paragraph}\n\n")
    endif()
  endforeach()
  string(REPLACE "<semicolon>" ";" chosen "${chosen}")
  set(${out} "${chosen}" PARENT_SCOPE)
endfunction()

ut_notice_paragraphs(runtime "^(\\*|mingw-w64-crt/)")
ut_notice_paragraphs(winpthreads "^mingw-w64-libraries/winpthreads/([*]|include/|src/)")
ut_gcc_runtime_exception(gcc_exception /usr/share/doc/gcc-mingw-w64-base/copyright)
if(NOT runtime OR NOT winpthreads)
  message(FATAL_ERROR "${mingw_copyright} has no paragraphs for the MinGW-w64 runtime or winpthreads")
endif()

set(UT_NOTICES ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
set(notices "\
Third-party notices of 542UpdateTool.exe
========================================

542UpdateTool.exe is built with the MinGW-w64 toolchain of GCC, which links
parts of the following works into it. Their copyright notices and licences
follow, as Debian's packages of the toolchain give them.


1. The MinGW-w64 runtime
------------------------

Linked in: crt2u.o, libmingw32.a, libmingwex.a, libmsvcrt.a, libmoldname.a,
and the import libraries of the Windows system DLLs: libkernel32.a,
libuser32.a, libgdi32.a, libcomctl32.a, libshell32.a, libadvapi32.a

${runtime}
2. winpthreads, the POSIX threads library of MinGW-w64
------------------------------------------------------

Linked in: libpthread.a, libwinpthread.a

${winpthreads}
3. The GCC runtime libraries
----------------------------

Linked in: libstdc++.a, libgcc.a, libgcc_eh.a, crtbegin.o, crtend.o

Copyright (C) Free Software Foundation, Inc.

The GCC runtime libraries are licensed under the terms of the GNU General
Public License, version 3 or later, with version 3.1 of the GCC Runtime
Library Exception:

${gcc_exception}
")
# For Windows' own text viewers: CRLF line ends.
string(REPLACE "\n" "\r\n" notices "${notices}")
file(WRITE ${UT_NOTICES} "${notices}")
install(FILES ${UT_NOTICES} DESTINATION .)
