# Fails when the program holds code of the test support: a member of a
# test-support library in the program's link map (the shipped program is
# stripped, so its symbols no longer tell), or one of the test support's names
# among the program's texts (narrow or UTF-16, as window class names are).
#
# With NM and TEST_OBJECTS (the folder of the test objects' build) it also
# fails on code of the program's own libraries (libut_*.a) that only tests
# call: a function the linker dropped from the program as nothing in it
# reaches it (every function has a section of its own; the map lists the
# dropped ones), which a test object calls. What it cannot see: a function
# that tests alone call but the program keeps all the same (a virtual
# function of a class the program uses, reached through its vtable), code
# inlined into its callers, data rather than functions, and the Windows
# program (its linker drops functions without listing them all). A function
# that a console program shipped beside it keeps (its link map among
# OTHER_MAPS) is not the tests' alone.
set(forbidden_names
  # the test support's namespaces and classes
  PostTarget ui_driver testing_support WindowDriver DocumentHandler)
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

if(NM AND TEST_OBJECTS AND EXISTS ${MAP})
  file(READ ${MAP} map)
  string(FIND "${map}" "\nDiscarded input sections" discarded_at)
  string(FIND "${map}" "\nLinker script and memory map" kept_at)
  math(EXPR discarded_length "${kept_at} - ${discarded_at}")
  string(SUBSTRING "${map}" ${discarded_at} ${discarded_length} discarded)
  string(SUBSTRING "${map}" ${kept_at} -1 kept)
  # A function's section, and the member it came from, on one line or two.
  string(REGEX MATCHALL "\n \\.text\\.[^ \n]+[ \n]+0x[0-9a-f]+ +0x[0-9a-f]+ [^\n]*/libut_[a-z_]+\\.a\\([^)]+\\)"
         dropped "${discarded}")
  foreach(other IN LISTS OTHER_MAPS)
    file(READ ${other} other_map)
    string(FIND "${other_map}" "\nLinker script and memory map" other_kept_at)
    string(SUBSTRING "${other_map}" ${other_kept_at} -1 other_kept)
    string(APPEND kept "${other_kept}")
  endforeach()
  string(REGEX MATCHALL "\n \\.text\\.[^ \n]+" kept_sections "${kept}")
  foreach(section IN LISTS kept_sections)
    string(REGEX REPLACE "^\n \\.text\\." "" name "${section}")
    set("kept:${name}" 1)
  endforeach()

  file(GLOB_RECURSE test_objects ${TEST_OBJECTS}/*.o ${TEST_OBJECTS}/*.obj)
  execute_process(COMMAND ${NM} -u --format=just-symbols ${test_objects}
                  OUTPUT_VARIABLE called RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    list(APPEND found "${NM} could not read the test objects of ${TEST_OBJECTS}")
  endif()
  string(REGEX MATCHALL "[^\n]+" called "${called}")
  foreach(name IN LISTS called)
    set("called:${name}" 1)
  endforeach()

  foreach(entry IN LISTS dropped)
    string(REGEX REPLACE "^\n \\.text\\.([^ \n]+).*/(libut_[a-z_]+\\.a\\([^)]+\\))$" "\\1;\\2" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 member)
    # A copy of an inline function dropped as another copy was kept is in the program.
    if(DEFINED "called:${name}" AND NOT DEFINED "kept:${name}")
      list(APPEND found "${name} in ${member}: only tests call it")
    endif()
  endforeach()
endif()

list(REMOVE_DUPLICATES found)
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${PROGRAM} holds test support:\n  ${lines}")
endif()
