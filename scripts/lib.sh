# Shared pieces of the project's scripts: packages, the Wine prefix, drives,
# the X display and the real media of the tests. Sourced, not run.

UT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

UT_PACKAGES=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev googletest
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine32 wine64 xvfb xauth xdotool x11-apps
  icoutils librsvg2-bin imagemagick groff ghostscript poppler-utils
  fuse3 libfuse3-dev exfatprogs exfat-fuse
  qt6-base-dev libqt6svg6
  python3-pyatspi at-spi2-core dbus-x11
  udisks2 udev polkitd dbus libsystemd-dev
  pkg-config libmount-dev libudev-dev libx11-dev libxtst-dev e2fsprogs dosfstools dpkg-dev xdg-utils file
  lintian desktop-file-utils appstream man-db debootstrap
  weston qt6-wayland
)

ut_say() { printf '== %s\n' "$*" >&2; }

# Held by whoever installs packages: several work trees may run their
# scripts and tests at once.
UT_PACKAGE_LOCK=/var/lock/ut-install-packages.lock

# Installs what the build and the tests need (32-bit Wine needs i386).
ut_install_packages() {
  ut_say "installing packages"
  (
    flock 9
    dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${UT_PACKAGES[@]}"
  ) 9>"$UT_PACKAGE_LOCK"
}

# ut_install_folder PRESET DIR: the folder users get, installed afresh into
# DIR from the build of PRESET.
ut_install_folder() {
  rm -rf "$2"
  cmake --install "$UT_ROOT/build/$1" --prefix "$2" >/dev/null
}

# ut_make_wine_prefix DIR [managed]: a private Wine prefix, made afresh,
# without Mono or Gecko prompts. Unless "managed" is asked for (a user's
# desktop), windows are left undecorated and unmanaged: Xvfb has no window
# manager, and without this Wine stalls about 2 s whenever a window hides.
ut_make_wine_prefix() {
  export WINEPREFIX=$(realpath -m "$1") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  ut_say "making Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  if [ "${2:-}" != managed ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  fi
  wineserver -w
}

# ut_wine_drive LETTER FOLDER [removable]: FOLDER becomes drive LETTER: in the
# prefix; "removable" makes GetDriveTypeW report DRIVE_REMOVABLE for it.
ut_wine_drive() {
  local letter=${1,,} folder=$2 kind=${3:-}
  ln -sfn "$folder" "$WINEPREFIX/dosdevices/$letter:"
  if [ "$kind" = removable ]; then
    wine reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d floppy /f /reg:64 >/dev/null 2>&1
  fi
}

# Ends the prefix's wineserver so that drive settings take effect and nothing
# of the prefix stays running.
ut_stop_wine() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null; true; }

# Starts Xvfb on a display of its own and sets DISPLAY. Xvfb picks the free
# display number itself and says which, so that several runs and tests can
# start one at the same time.
ut_start_xvfb() {
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  UT_XVFB_PID=$!
  local _
  for _ in $(seq 50); do
    if [ -s "$number" ]; then
      export DISPLAY=":$(head -n 1 "$number")"
      rm -f "$number"
      return 0
    fi
    sleep 0.1
  done
  rm -f "$number"
  ut_say "Xvfb did not start"; return 1
}
ut_stop_xvfb() { [ -n "${UT_XVFB_PID:-}" ] && kill "$UT_XVFB_PID" 2>/dev/null; UT_XVFB_PID=; true; }

# Prints the X window of the program's main window once it has appeared and
# settled (about 20 s at most); fails when it does not appear.
ut_wait_for_main_window() {
  local window _
  for _ in $(seq 100); do
    window=$(xdotool search --name 'System Update for Tavrio' 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then sleep 1; echo "$window"; return 0; fi
    sleep 0.2
  done
  return 1
}

# Real media for the tests: a full-able 64 KiB tmpfs, a read-only one, a
# read-only view of a folder the tests fill, and
# the tests' FUSE media of the linux build (tests/support/posix/LyingMedium.cpp):
# a lying one, which takes every write but keeps only its first 64 KiB as
# written; a wrapping one of 64 KiB, whose writes past its end land at its
# start again; a cached lie, whose page cache holds what was written while
# the medium holds other bytes; a journal one, which writes each request that
# changes a name or flushes to journal.log beside it; and an unflushable one,
# whose folder flushes fail. And one with room for bytes but no free
# file entry (a tmpfs of one inode, its root's), as a full FAT root folder or
# an ext4 without free inodes.
UT_LYING_MEDIUM_PROGRAM=$UT_ROOT/build/linux/tests/support/ut_lying_medium
UT_MEDIA=(full readonly readonly-view no-entries lying wrapping cached-lie journal unflushable)
ut_mount_media() {
  local dir=$1 m
  ut_unmount_media "$dir"
  for m in "${UT_MEDIA[@]}"; do mkdir -p "$dir/$m"; done
  mount -t tmpfs -o size=64k,mode=0777 ut-full "$dir/full"
  # Room for the tests' updates: Wine tells no volume read-only, so there the
  # write protection shows only when the update would fit.
  mount -t tmpfs -o ro,size=1m ut-readonly "$dir/readonly"
  mount -t tmpfs -o size=1m,nr_inodes=1,mode=0777 ut-no-entries "$dir/no-entries"
  # readonly-view shows, read-only, what the tests put into readonly-view-source:
  # a program put there runs from a folder it may not write, even as root.
  mkdir -p "$dir/readonly-view-source"
  mount --bind "$dir/readonly-view-source" "$dir/readonly-view"
  mount -o remount,bind,ro "$dir/readonly-view"
  ut_mount_fuse_medium "$dir/lying" 65536 &&
    ut_mount_fuse_medium "$dir/wrapping" --wrap 65536 &&
    ut_mount_fuse_medium "$dir/cached-lie" --kernel-cache 0 &&
    ut_mount_fuse_medium "$dir/journal" --journal "$dir/journal.log" 1048576 &&
    ut_mount_fuse_medium "$dir/unflushable" --failing-folder-flush 1048576
}
# ut_mount_fuse_medium MOUNTPOINT ARGUMENTS...: the FUSE medium's server, in
# the background, once it has mounted.
ut_mount_fuse_medium() {
  local at=$1 _
  shift
  "$UT_LYING_MEDIUM_PROGRAM" "$@" "$at" >/dev/null 2>&1 &
  for _ in $(seq 50); do mountpoint -q "$at" && return 0; sleep 0.1; done
  ut_say "the FUSE medium $at did not mount"; return 1
}
ut_unmount_media() {
  local dir=$1 m
  for m in "${UT_MEDIA[@]}"; do
    mountpoint -q "$dir/$m" 2>/dev/null && umount "$dir/$m"
  done
  true
}
