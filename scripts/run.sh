#!/usr/bin/env bash
# Builds the program and starts it with a real medium to copy to.
#
#   scripts/run.sh            the native Linux program (Qt 6), installed into
#                             build/542UpdateTool-linux/, with a small medium
#                             mounted below /media so that its list shows it
#   scripts/run.sh --windows  the 32-bit release program under Wine,
#                             installed into build/542UpdateTool/, with the
#                             folder usb-stick/ of the work tree as drive E:
#
# The medium is a FAT image on a loop device where the kernel has vfat, else
# an ext4 image (this script says which); it is mounted at /media/UTSTICK and
# unmounted when the program ends, unless a copy has ejected it already. Without a usable X display the program runs
# on a virtual one (Xvfb), the script says so and saves a screenshot of the
# main window as build/main-window.png. Needs root (packages, the mount).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$UT_ROOT"

target=linux
case "${1:-}" in
  "") ;;
  --windows) target=windows ;;
  *) echo "usage: scripts/run.sh [--windows]" >&2; exit 2 ;;
esac

ut_install_packages

have_display() { [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; }

# Waits for the main window on Xvfb and saves its screenshot.
screenshot_main_window() {
  local window
  window=$(ut_wait_for_main_window) || { ut_say "the main window did not appear"; exit 1; }
  import -window "$window" "$UT_ROOT/build/main-window.png"
  ut_say "the main window is shown; screenshot saved as build/main-window.png"
}

run_windows() {
  ut_say "building the 32-bit release program"
  cmake --preset windows-x86 >/dev/null
  cmake --build --preset windows-x86
  local install_dir=$UT_ROOT/build/542UpdateTool
  ut_install_folder windows-x86 "$install_dir"
  ut_say "installed the user's folder in $install_dir"

  mkdir -p usb-stick
  export WINEPREFIX=$UT_ROOT/build/run-wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] || ut_make_wine_prefix "$WINEPREFIX" managed
  ut_wine_drive e "$UT_ROOT/usb-stick" removable
  wineserver -k 2>/dev/null || true

  local exe=$install_dir/542UpdateTool.exe
  if have_display; then
    ut_say "starting the program on $DISPLAY (usb-stick/ is drive E:)"
    wine "$exe"
    wineserver -w
    return
  fi
  ut_say "no usable X display: running on a virtual display (Xvfb) instead"
  trap 'ut_stop_wine; ut_stop_xvfb' EXIT
  ut_start_xvfb
  wine "$exe" &
  screenshot_main_window
}

stick=/media/UTSTICK
stick_image=$UT_ROOT/build/usb-stick.img

# A 16 MiB medium labelled UTSTICK at $stick: FAT where the kernel mounts it
# (loading its module itself where it is one), else ext4, both images on a
# loop device.
mount_stick() {
  unmount_stick
  mkdir -p "$stick"
  rm -f "$stick_image"
  truncate -s 16M "$stick_image"
  mkfs.vfat -n UTSTICK "$stick_image" >/dev/null
  if mount -t vfat -o loop "$stick_image" "$stick" 2>/dev/null; then
    ut_say "medium: a FAT image on a loop device, mounted at $stick"
  else
    mkfs.ext4 -q -F -L UTSTICK "$stick_image"
    mount -o loop "$stick_image" "$stick"
    ut_say "medium: this kernel mounts no FAT image, so an ext4 image on a loop device, mounted at $stick"
  fi
}
unmount_stick() {
  mountpoint -q "$stick" 2>/dev/null && umount "$stick"
  true
}

run_linux() {
  ut_say "building the native Linux program"
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release
  local install_dir=$UT_ROOT/build/542UpdateTool-linux
  ut_install_folder linux-release "$install_dir"
  local program=$install_dir/542UpdateTool
  ut_say "installed the user's folder in $install_dir"

  mount_stick
  if have_display; then
    trap unmount_stick EXIT
    ut_say "starting the program on $DISPLAY ($stick is in its list)"
    "$program"
    return
  fi
  ut_say "no usable X display: running on a virtual display (Xvfb) instead"
  trap 'ut_stop_xvfb; unmount_stick' EXIT
  ut_start_xvfb
  QT_QPA_PLATFORM=xcb "$program" &
  screenshot_main_window
  kill $! 2>/dev/null || true
}

"run_$target"
