# Sourced by the .deb's checks. ut_make_deb CPACK BUILD_DIR WORK_DIR: packs
# the build's .deb and its -dbgsym package into WORK_DIR, made afresh, checks
# the SHA-256 sums written beside them, and prints the .deb's path.
ut_make_deb() {
  rm -rf "$3" && mkdir -p "$3"
  "$1" --config "$2/CPackConfig.cmake" -G DEB -B "$3" >"$3/cpack.log" 2>&1 ||
    { cat "$3/cpack.log" >&2; echo "FAIL: cpack made no .deb" >&2; return 1; }
  local package
  for package in "$3"/*.deb "$3"/*.ddeb; do
    [ "$(cat "$package.sha256")" = "$(cd "$3" && sha256sum "$(basename "$package")")" ] ||
      { echo "FAIL: no right SHA-256 sum beside $(basename "$package"): $(cat "$package.sha256" 2>&1)" >&2; return 1; }
  done
  ls "$3"/*.deb
}
