# Typesets one instruction document: groff with -ms, UTF-8 input through
# preconv (-k -Kutf8), A4 PDF. GROFF, SOURCE and PDF are given by the build,
# and FOR_LINUX: 1 for the Linux program's text, 0 for the Windows one's.
get_filename_component(source_dir ${SOURCE} DIRECTORY)
execute_process(
  COMMAND ${GROFF} -k -Kutf8 -ms -Tpdf -dpaper=a4 -P-pa4 -rlinux=${FOR_LINUX} -I${source_dir} ${SOURCE}
  OUTPUT_FILE ${PDF}.part
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  file(REMOVE ${PDF}.part)
  message(FATAL_ERROR "groff failed on ${SOURCE} (${status}):\n${warnings}")
endif()
file(RENAME ${PDF}.part ${PDF})
