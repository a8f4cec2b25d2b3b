# Checks that the folders depend on each other one way only, as the program is
# layered: app/ -> ui/ -> copyjob/ -> worker/ and update/ -> platform/; ui/ also
# sees the dialog framework in framework/, which sees platform/ only; i18n/
# stands alone.
# Fails with every include that runs against the layering.
cmake_minimum_required(VERSION 3.25)  # globs do not follow symbolic links
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
set(problems)

# (folder, include pattern it must not use, why)
set(rules
  "ui|\"app/|ui/ sits below app/"
  "update|\"(framework|copyjob|worker|ui|app)/|update/ is the pure engine: it sees platform/ only"
  "copyjob|\"(framework|ui|app)/|copyjob/ sits below ui/ and sees no window: platform/ only"
  "worker|\"(framework|copyjob|update|ui|app)/|worker/ sits below copyjob/: platform/ only"
  "i18n|\"(framework|platform|worker|update|copyjob|ui|app)/|i18n/ stands alone"
  "framework|\"(i18n|worker|update|copyjob|ui|app|tools)/|framework/ sees platform/ only"
  "platform|\"(framework|i18n|worker|update|copyjob|ui|app|tools)/|platform/ is the bottom layer")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts -1 why)
  list(SUBLIST parts 1 -1 middle)
  list(REMOVE_AT middle -1)
  list(JOIN middle "|" pattern)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^#include (${pattern})")
    foreach(line IN LISTS lines)
      list(APPEND problems "${source}: ${line} (${why})")
    endforeach()
  endforeach()
endforeach()

# The console program verupcopy has no window: of ui/ it sees the rules of
# the drive list and of the results' texts only.
file(STRINGS ${ROOT}/tools/verupcopy.cpp lines REGEX "^#include \"(framework|app|ui)/")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "\"ui/(DriveList|CopyResultText)\\.h\"")
    list(APPEND problems "${ROOT}/tools/verupcopy.cpp: ${line} (a console program has no window)")
  endif()
endforeach()

# A backend's headers are the platform's own: the rest of the program reaches
# a service through its header in platform/, never through platform/posix/ or
# platform/win32/, except the one way to the system's Windows headers. The
# platform's tests and the benchmarks may look inside it; they are not
# checked here.
set(backend_users app ui i18n copyjob worker update framework tools)
foreach(folder IN LISTS backend_users)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.rc)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^#include \"platform/(posix|win32)/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "\"platform/win32/WindowsApi\.h\"")
        list(APPEND problems "${source}: ${line} (a backend's header is the platform's own)")
      endif()
    endforeach()
  endforeach()
endforeach()

# The system's Windows headers come in through one header only.
ut_source_files(sources h cpp rc)
foreach(source IN LISTS sources)
  if(source STREQUAL "${ROOT}/platform/win32/WindowsApi.h")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^#include <(windows|win[a-z0-9]+|commctrl|dbt|shellapi)\\.h>")
  foreach(line IN LISTS lines)
    list(APPEND problems "${source}: ${line} (only platform/win32/WindowsApi.h includes it)")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "includes against the layering:\n  ${text}")
endif()
