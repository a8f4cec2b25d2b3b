# Checks that the platform layer links system libraries only: no Qt and no
# library of ours (our libraries are the targets named ut_*; ut_options, the
# compiler and linker options every target takes, is followed for what it
# links); and that the console program verupcopy links no Qt, through our
# libraries neither. LINKS names a file of the build with one line per target,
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

# The libraries that target links, and those that the libraries matching
# follow link in turn.
function(reached target follow result)
  set(pending ${links_of_${target}})
  set(seen)
  while(pending)
    list(POP_FRONT pending library)
    if(library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    if(library MATCHES "${follow}")
      list(APPEND pending ${links_of_${library}})
    endif()
  endwhile()
  set(${result} ${seen} PARENT_SCOPE)
endfunction()

set(qt "(^|::|/|lib)Qt[0-9]*[A-Z:]")
foreach(target IN LISTS platform_targets)
  reached(${target} "^ut_options$" libraries)
  foreach(library IN LISTS libraries)
    if(library MATCHES "${qt}" OR (library MATCHES "^ut_" AND NOT library STREQUAL "ut_options"))
      list(APPEND problems "${target} links ${library} (platform/ links system libraries only)")
    endif()
  endforeach()
endforeach()

reached(verupcopy "^ut_" libraries)
foreach(library IN LISTS libraries)
  if(library MATCHES "${qt}")
    list(APPEND problems "verupcopy links ${library} (a console program has no window)")
  endif()
endforeach()

if(NOT platform_targets OR NOT DEFINED links_of_verupcopy)
  message(FATAL_ERROR "no platform target in ${LINKS}")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "links against the layering:\n  ${text}")
endif()
