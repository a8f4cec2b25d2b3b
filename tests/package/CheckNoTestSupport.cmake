# Fails when the program holds code of the test support: a member of a
# test-support library in the program's link map (the shipped program is
# stripped, so its symbols no longer tell), or one of the names below among
# the program's texts (narrow or UTF-16, as window class names are).
set(forbidden_names
  # the test support's namespaces and classes
  PostTarget ui_driver testing_support WindowDriver DocumentHandler
  # Qt properties set only for tests to read
  platformSetPosition platformBigIcon platformSmallIcon)
list(JOIN forbidden_names "|" forbidden)

if(EXISTS ${MAP})
  file(STRINGS ${MAP} found REGEX "tests/support/")
else()
  set(found "no link map at ${MAP}")
endif()
foreach(encoding UTF-8 UTF-16LE)
  file(STRINGS ${PROGRAM} texts ENCODING ${encoding} REGEX "${forbidden}")
  list(APPEND found ${texts})
endforeach()
list(REMOVE_DUPLICATES found)
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${PROGRAM} holds test support:\n  ${lines}")
endif()
