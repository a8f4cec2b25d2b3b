# Run by CPack on the staged files of every package before it packs them,
# so that the entries come out the same whatever the builder's umask and
# toolchain banner: folders 0755, files 0644, programs 0755; and each ELF
# program loses its .comment section, the compilers' version strings, which
# strip leaves in.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false ${staged}/*)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment ${file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "objcopy could not remove the .comment section of ${file}")
    endif()
  endif()
endforeach()
execute_process(COMMAND chmod -R u=rwX,go=rX ${staged} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chmod could not set the modes of ${staged}")
endif()
