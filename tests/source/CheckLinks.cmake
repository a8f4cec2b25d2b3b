# Checks that the platform layer links system libraries only: no Qt and no
# library of ours (our libraries are the targets named ut_*; ut_options, the
# compiler and linker options every target takes, is followed for what it
# links). LINKS names a file of the build with one line per target,
# "target=its link libraries", as the build system resolved them.
# Fails with every link that runs against the layering.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LINKS} lines)
set(problems)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "=.*" "" target "${line}")
  string(REGEX REPLACE "^[^=]*=" "" libraries "${line}")
  set(links_of_${target} ${libraries})
  if(target MATCHES "^ut_platform")
    list(APPEND platform_targets ${target})
  endif()
endforeach()

foreach(target IN LISTS platform_targets)
  set(pending ${links_of_${target}})
  set(seen)
  while(pending)
    list(POP_FRONT pending library)
    if(library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    if(library STREQUAL "ut_options")
      list(APPEND pending ${links_of_ut_options})
    elseif(library MATCHES "(^|::|/|lib)Qt[0-9]*[A-Z:]" OR library MATCHES "^ut_")
      list(APPEND problems "${target} links ${library} (platform/ links system libraries only)")
    endif()
  endwhile()
endforeach()

if(NOT platform_targets)
  message(FATAL_ERROR "no platform target in ${LINKS}")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "links against the layering:\n  ${text}")
endif()
