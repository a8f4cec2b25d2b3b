#!/usr/bin/env bash
# Builds the 32-bit release program, installs the folder that users get into
# build/542UpdateTool/ and starts it there under Wine, with the folder
# usb-stick/ of the work tree as the removable drive E:. Without a usable X
# display it runs on a virtual one (Xvfb), says so, and saves a screenshot of
# the main window as build/main-window.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$UT_ROOT"

ut_install_packages

ut_say "building the 32-bit release program"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86
install_dir=$UT_ROOT/build/542UpdateTool
rm -rf "$install_dir"
cmake --install build/windows-x86 --prefix "$install_dir" >/dev/null
ut_say "installed the user's folder in $install_dir"

mkdir -p usb-stick
export WINEPREFIX=$UT_ROOT/build/run-wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || ut_make_wine_prefix "$WINEPREFIX" managed
ut_wine_drive e "$UT_ROOT/usb-stick" removable
wineserver -k 2>/dev/null || true

exe=$install_dir/542UpdateTool.exe
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  ut_say "starting the program on $DISPLAY (usb-stick/ is drive E:)"
  wine "$exe"
  wineserver -w
  exit 0
fi

ut_say "no usable X display: running on a virtual display (Xvfb) instead"
trap 'ut_stop_wine; ut_stop_xvfb' EXIT
ut_start_xvfb
wine "$exe" &
window=$(ut_wait_for_main_window) || { ut_say "the main window did not appear"; exit 1; }
import -window "$window" "$UT_ROOT/build/main-window.png"
ut_say "the main window is shown; screenshot saved as build/main-window.png"
