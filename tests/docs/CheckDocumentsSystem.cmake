# Checks that each instruction document in FOLDER is the one of its system:
# its text (read with PDFTOTEXT) holds OWN and not FOREIGN.
file(GLOB documents ${FOLDER}/Tavrio_*.pdf)
list(LENGTH documents count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "${FOLDER} holds ${count} instruction documents, not 5")
endif()
foreach(document IN LISTS documents)
  execute_process(COMMAND ${PDFTOTEXT} -enc UTF-8 ${document} -
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  string(FIND "${text}" "${OWN}" own_at)
  string(FIND "${text}" "${FOREIGN}" foreign_at)
  if(NOT status EQUAL 0 OR own_at EQUAL -1 OR NOT foreign_at EQUAL -1)
    message(FATAL_ERROR "${document}: not the document of its system (\"${OWN}\" at ${own_at}, \"${FOREIGN}\" at ${foreign_at})")
  endif()
endforeach()
