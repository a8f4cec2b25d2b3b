# Checks that every C++ source is laid out as .clang-format says, so the house
# style stays one. Fails with the files that clang-format would change.
cmake_minimum_required(VERSION 3.25)  # globs do not follow symbolic links
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
ut_source_files(sources h cpp)
execute_process(
  COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${sources}
  WORKING_DIRECTORY ${ROOT}
  RESULT_VARIABLE result
  ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error:[^\n]*" lines "${complaints}")
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${line}")
    list(APPEND files "${file}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n  " listed)
  message(FATAL_ERROR "not laid out as .clang-format says (run clang-format -i on them):\n  ${listed}")
endif()
