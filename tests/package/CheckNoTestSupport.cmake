# Fails when the program holds code of the test support: a member of a
# test-support library in the program's link map (the shipped program is
# stripped, so its symbols no longer tell), or one of the test support's names
# among the program's texts (narrow or UTF-16, as window class names are).
set(forbidden "PostTarget|ui_driver|testing_support|WindowDriver|DocumentHandler")

if(EXISTS ${MAP})
  file(STRINGS ${MAP} found REGEX "tests/support/")
else()
  set(found "no link map at ${MAP}")
endif()
foreach(encoding UTF-8 UTF-16LE)
  file(STRINGS ${PROGRAM} texts ENCODING ${encoding} REGEX "${forbidden}")
  list(APPEND found ${texts})
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${PROGRAM} holds test support:\n  ${lines}")
endif()
