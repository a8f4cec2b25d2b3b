# Drives for the window tests, sourced after lib.sh with WINEPREFIX set: two
# folders that Windows programs see as the removable drives E: and F:. The
# tests get the folders' Windows paths in UT_DRIVE_E_DIR and UT_DRIVE_F_DIR,
# so that they can take a drive's folder away (its letter then names no
# drive) and bring it back.

# ut_window_drives DIR: makes DIR/e and DIR/f and maps them.
ut_window_drives() {
  local dir letter
  dir=$(realpath -m "$1")
  for letter in e f; do
    rm -rf "${dir:?}/$letter"
    mkdir -p "$dir/$letter"
    ut_wine_drive "$letter" "$dir/$letter" removable
  done
  # Wine shows the Unix root as Z:.
  UT_DRIVE_E_DIR="Z:${dir//\//\\}\\e"
  UT_DRIVE_F_DIR="Z:${dir//\//\\}\\f"
  export UT_DRIVE_E_DIR UT_DRIVE_F_DIR
}
