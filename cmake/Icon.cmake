# ut_make_icon(SVG ICO): makes the program's icon ICO at build time from the
# vector source SVG (see MakeIcon.cmake for its thirteen images).
find_program(UT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(UT_IMAGEMAGICK_CONVERT convert REQUIRED)
find_program(UT_ICOTOOL icotool REQUIRED)

function(ut_make_icon svg ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND}
            -DSVG=${svg} -DICO=${ico}
            -DRSVG_CONVERT=${UT_RSVG_CONVERT} -DCONVERT=${UT_IMAGEMAGICK_CONVERT} -DICOTOOL=${UT_ICOTOOL}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MakeIcon.cmake
    DEPENDS ${svg} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MakeIcon.cmake
    COMMENT "Making icon ${ico}"
    VERBATIM)
endfunction()
