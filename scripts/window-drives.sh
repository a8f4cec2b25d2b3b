# Drives for the window tests, sourced after lib.sh with WINEPREFIX set: two
# folders that Windows programs see as the removable drives E: and F:. The
# tests get the folders' Windows paths in UT_DRIVE_E_DIR and UT_DRIVE_F_DIR,
# so that they can take a drive's folder away (its letter then names no
# drive) and bring it back.
#
# K: is a removable drive that holds no medium until a test puts one in. It
# reads DIR/k/medium; beside DIR/k lie holders of the real media (each a
# folder with a link named medium to UT_MEDIUM_FULL, UT_MEDIUM_READONLY,
# UT_MEDIUM_LYING or UT_MEDIUM_WRAPPING), named in UT_FULL_MEDIUM_HOLDER,
# UT_READONLY_MEDIUM_HOLDER, UT_LYING_MEDIUM_HOLDER and
# UT_WRAPPING_MEDIUM_HOLDER. Renaming a holder to DIR/k (UT_DRIVE_K_DIR)
# puts its medium into K:. Windows programs
# cannot rename the links themselves: Wine renames what a link leads to.

# ut_window_drives DIR: makes DIR/e and DIR/f and maps them, and maps K:.
ut_window_drives() {
  local dir letter
  dir=$(realpath -m "$1")
  for letter in e f; do
    rm -rf "${dir:?}/$letter"
    mkdir -p "$dir/$letter"
    ut_wine_drive "$letter" "$dir/$letter" removable
  done
  # Wine shows the Unix root as Z:.
  local windows_dir="Z:${dir//\//\\}"
  UT_DRIVE_E_DIR="$windows_dir\\e"
  UT_DRIVE_F_DIR="$windows_dir\\f"
  export UT_DRIVE_E_DIR UT_DRIVE_F_DIR

  rm -rf "${dir:?}/k"
  ut_wine_drive k "$dir/k/medium" removable
  export UT_DRIVE_K_DIR="$windows_dir\\k"
  ut_medium_holder "$dir/full-medium" "${UT_MEDIUM_FULL:-}" &&
    export UT_FULL_MEDIUM_HOLDER="$windows_dir\\full-medium"
  ut_medium_holder "$dir/readonly-medium" "${UT_MEDIUM_READONLY:-}" &&
    export UT_READONLY_MEDIUM_HOLDER="$windows_dir\\readonly-medium"
  ut_medium_holder "$dir/lying-medium" "${UT_MEDIUM_LYING:-}" &&
    export UT_LYING_MEDIUM_HOLDER="$windows_dir\\lying-medium"
  ut_medium_holder "$dir/wrapping-medium" "${UT_MEDIUM_WRAPPING:-}" &&
    export UT_WRAPPING_MEDIUM_HOLDER="$windows_dir\\wrapping-medium"
  true
}

# ut_medium_holder HOLDER MEDIUM: HOLDER/medium leads to MEDIUM (when set).
ut_medium_holder() {
  rm -rf "${1:?}"
  [ -n "$2" ] || return 1
  mkdir -p "$1"
  ln -sfn "$2" "$1/medium"
}
