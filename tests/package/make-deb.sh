# Sourced by the .deb's checks. ut_make_deb CPACK BUILD_DIR WORK_DIR: packs
# the build's .deb into WORK_DIR, made afresh, and prints its path.
ut_make_deb() {
  rm -rf "$3" && mkdir -p "$3"
  "$1" --config "$2/CPackConfig.cmake" -G DEB -B "$3" >"$3/cpack.log" 2>&1 ||
    { cat "$3/cpack.log" >&2; echo "FAIL: cpack made no .deb" >&2; return 1; }
  ls "$3"/*.deb
}
