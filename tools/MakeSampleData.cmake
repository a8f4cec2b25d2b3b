# Writes the sample update files into OUT_DIR and their manifest verup.inf
# with the manifest writer. FILES holds NAME=SIZE entries; VERUPGEN is the
# writer to run. The content is deterministic text, so builds are repeatable.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
set(names)
foreach(entry IN LISTS FILES)
  string(REGEX MATCH "^([^=]+)=([0-9]+)$" matched "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(size ${CMAKE_MATCH_2})
  set(line "${name}: sample update data for Tavrio, not for a real machine.\n")
  string(LENGTH "${line}" line_length)
  math(EXPR repeats "${size} / ${line_length} + 1")
  string(REPEAT "${line}" ${repeats} content)
  string(SUBSTRING "${content}" 0 ${size} content)
  file(WRITE ${OUT_DIR}/${name} "${content}")
  list(APPEND names ${name})
endforeach()
execute_process(COMMAND ${VERUPGEN} -o ${OUT_DIR}/verup.inf ${names}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "verupgen failed (${result})")
endif()
