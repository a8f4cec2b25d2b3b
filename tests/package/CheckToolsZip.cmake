# Checks the Windows console programs' ZIP (ZIP): its SHA-256 sum beside it,
# and one folder named as the ZIP holding exactly verupgen.exe, verupcopy.exe
# and THIRD-PARTY-NOTICES.txt, the programs built for the console subsystem
# (read with OBJDUMP).
cmake_minimum_required(VERSION 3.25)
string(REGEX REPLACE "\\.zip$" "" folder "${ZIP}")
get_filename_component(folder ${folder} NAME)
file(SHA256 ${ZIP} sum)
file(READ ${ZIP}.sha256 recorded)
get_filename_component(zip_name ${ZIP} NAME)
if(NOT recorded STREQUAL "${sum}  ${zip_name}\n")
  message(FATAL_ERROR "${ZIP}.sha256 does not hold the ZIP's sum: ${recorded}")
endif()

set(unpacked ${WORK_DIR}/unpacked)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE unpacked_status)
if(NOT unpacked_status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
file(GLOB_RECURSE entries RELATIVE ${unpacked} ${unpacked}/*)
list(SORT entries)
set(expected ${folder}/THIRD-PARTY-NOTICES.txt ${folder}/verupcopy.exe ${folder}/verupgen.exe)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "${ZIP} holds\n  ${entries}\nexpected\n  ${expected}")
endif()
foreach(program verupcopy.exe verupgen.exe)
  execute_process(COMMAND ${OBJDUMP} -p ${unpacked}/${folder}/${program} OUTPUT_VARIABLE headers)
  if(NOT headers MATCHES "Subsystem[ \t]+00000003")
    message(FATAL_ERROR "${program} is not a console program")
  endif()
endforeach()
