# The folders of the project's own sources, and
# ut_source_files(OUT EXTENSION...): every file below them under ROOT whose
# name ends in one of the extensions.
set(ut_source_folders app ui i18n copyjob worker update framework platform tools tests bench fuzz)
function(ut_source_files out)
  set(patterns)
  foreach(folder IN LISTS ut_source_folders)
    foreach(extension IN LISTS ARGN)
      list(APPEND patterns ${ROOT}/${folder}/*.${extension})
    endforeach()
  endforeach()
  file(GLOB_RECURSE files ${patterns})
  set(${out} ${files} PARENT_SCOPE)
endfunction()
