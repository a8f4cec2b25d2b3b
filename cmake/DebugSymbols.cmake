# Run by CPack after it has made the packages: beside the .deb, its debug
# symbols package 542updatetool-dbgsym (a .ddeb, as Debian's builds make
# them): the debug information of each program, taken from the build's
# unstripped programs with objcopy, in /usr/lib/debug/.build-id/ under the
# build id that the stripped program in the .deb carries, where debuggers
# look for it. Made with dpkg-deb, every entry stamped with
# SOURCE_DATE_EPOCH, so that it comes out the same from the same sources.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.deb$")
list(GET CPACK_PACKAGE_FILES 0 deb)
execute_process(COMMAND dpkg-deb -f ${deb} Version Architecture OUTPUT_VARIABLE fields)
string(REGEX MATCH "Version: ([^\n]+)" _ "${fields}")
set(version ${CMAKE_MATCH_1})
string(REGEX MATCH "Architecture: ([^\n]+)" _ "${fields}")
set(architecture ${CMAKE_MATCH_1})
set(package ${CPACK_DEBIAN_PACKAGE_NAME}-dbgsym)
set(tree ${CPACK_TOPLEVEL_DIRECTORY}/${package})
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree}/DEBIAN ${tree}/usr/share/doc)

set(build_ids)
set(md5sums "")
set(size 0)
file(READ ${CPACK_UT_DEBUG_PROGRAMS_FILE} programs)
foreach(program IN LISTS programs)
  execute_process(COMMAND readelf -n ${program} OUTPUT_VARIABLE notes)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build id")
  endif()
  set(debug usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
  list(APPEND build_ids ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
  get_filename_component(folder ${tree}/${debug} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections ${program} ${tree}/${debug}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy could not take the debug information out of ${program}")
  endif()
  file(CHMOD ${tree}/${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MD5 ${tree}/${debug} md5)
  string(APPEND md5sums "${md5}  ${debug}\n")
  file(SIZE ${tree}/${debug} bytes)
  math(EXPR size "${size} + (${bytes} + 1023) / 1024")
endforeach()
# Debian's dbgsym packages share the documentation of their package.
file(CREATE_LINK ${CPACK_DEBIAN_PACKAGE_NAME} ${tree}/usr/share/doc/${package} SYMBOLIC)
list(JOIN build_ids " " build_ids)
file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
file(WRITE ${tree}/DEBIAN/control "\
Package: ${package}
Source: ${CPACK_DEBIAN_PACKAGE_NAME}
Version: ${version}
Architecture: ${architecture}
Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
Installed-Size: ${size}
Depends: ${CPACK_DEBIAN_PACKAGE_NAME} (= ${version})
Section: debug
Priority: optional
Auto-Built-Package: debug-symbols
Build-Ids: ${build_ids}
Description: debug symbols for ${CPACK_DEBIAN_PACKAGE_NAME}
")
# Folders as dpkg-deb asks for them, whatever the builder's umask.
execute_process(COMMAND chmod -R u=rwX,go=rX ${tree})
execute_process(COMMAND find ${tree} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +)
set(ddeb ${CPACK_PACKAGE_DIRECTORY}/${package}_${version}_${architecture}.ddeb)
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${ddeb}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not make ${ddeb}")
endif()
file(SHA256 ${ddeb} sum)
get_filename_component(name ${ddeb} NAME)
file(WRITE ${ddeb}.sha256 "${sum}  ${name}\n")
