# Sourced by the .deb's checks. ut_make_deb CPACK BUILD_DIR WORK_DIR: packs
# the build's .deb into WORK_DIR, made afresh, checks the SHA-256 sum that
# CPack writes beside it, and prints the .deb's path.
ut_make_deb() {
  rm -rf "$3" && mkdir -p "$3"
  "$1" --config "$2/CPackConfig.cmake" -G DEB -B "$3" >"$3/cpack.log" 2>&1 ||
    { cat "$3/cpack.log" >&2; echo "FAIL: cpack made no .deb" >&2; return 1; }
  local deb
  deb=$(ls "$3"/*.deb)
  [ "$(cat "$deb.sha256")" = "$(cd "$3" && sha256sum "$(basename "$deb")")" ] ||
    { echo "FAIL: no right SHA-256 sum beside $(basename "$deb"): $(cat "$deb.sha256" 2>&1)" >&2; return 1; }
  echo "$deb"
}
