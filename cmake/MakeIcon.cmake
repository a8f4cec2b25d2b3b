# Renders SVG at 256, 48, 32, 24 and 16 pixels and packs ICO with thirteen
# images in this order: 48, 32, 24, 16 at 16 colours; the same at 256
# colours; 256 (stored as PNG), 48, 32, 24, 16 at 32 bits.
set(work ${ICO}.images)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

set(small_sizes 48 32 24 16)
foreach(size 256 ${small_sizes})
  run(${RSVG_CONVERT} -w ${size} -h ${size} ${SVG} -o ${work}/${size}-rgba.png)
endforeach()

set(images_16 -b 4)
set(images_256 -b 8)
set(images_rgba -b 32 -r ${work}/256-rgba.png)
foreach(size ${small_sizes})
  run(${CONVERT} ${work}/${size}-rgba.png -colors 16 PNG8:${work}/${size}-16.png)
  run(${CONVERT} ${work}/${size}-rgba.png -colors 256 PNG8:${work}/${size}-256.png)
  list(APPEND images_16 ${work}/${size}-16.png)
  list(APPEND images_256 ${work}/${size}-256.png)
  list(APPEND images_rgba ${work}/${size}-rgba.png)
endforeach()
run(${ICOTOOL} -c -o ${ICO} ${images_16} ${images_256} ${images_rgba})
