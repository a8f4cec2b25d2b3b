# Run by CPack after it has made the .deb: CPack gives the .deb's ar members
# (debian-binary, control.tar.*, data.tar.*) the modes that the builder's
# umask gave their files; each member's header is given mode 100644, as
# dpkg-deb writes it, so that the .deb comes out the same under any umask.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_field} "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  # After the 8-byte magic, each member: a 60-byte header (its mode at
  # byte 40, 8 bytes; its size at byte 48, 10 bytes) and its data, padded
  # to an even length.
  file(SIZE ${deb} deb_size)
  set(offset 8)
  while(offset LESS deb_size)
    file(READ ${deb} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND dd of=${deb} bs=1 seek=${mode_offset} conv=notrunc status=none
      INPUT_FILE ${mode_field} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dd could not set the mode of a member of ${deb}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
