#!/usr/bin/env bash
# wine-mounted-drive.sh PROGRAM WORK_DIR [DLL...]: in a private mount
# namespace, mounts an ext4 image on a loop device, makes it the Wine drive X:
# (its folder the mount, its device the loop device) and runs the Windows test
# PROGRAM on it under Wine, on a wineserver of the namespace, with each DLL in
# the system folder of its architecture (in the namespace's view of the
# prefix: the test run's prefix keeps Wine's own) and preferred to Wine's own
# by the program alone; then checks that the mount is gone from the mount
# table. Needs root and the prefix of the test run (WINEPREFIX); exits 77
# (skipped) without them unless UT_REQUIRE_MEDIA is set.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() {
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && fail "$1"
  echo "$1: skipped"; exit 77
}

if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" = 0 ] || skip "a mount needs root"
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/dosdevices" ] || skip "no Wine prefix of the test run"
  rm -rf "$2" && mkdir -p "$2"
  exec unshare --mount --propagation private "${BASH_SOURCE[0]}" --inside "$1" "$(realpath "$2")" "${@:3}"
fi
program=$2 work=$3 dlls=("${@:4}")
# The mount point is reached at a path without a space wherever the build
# lies (the work folder bound onto /mnt in this namespace): Wine's dismount
# leaves a mount whose path holds a space mounted. Below a tmpfs of the
# namespace's own, Wine's dismount through the stand-ins left it mounted too.
image=$work/stick.img mnt=/mnt/stick
drive=$WINEPREFIX/dosdevices/x:

truncate -s 16M "$image"
mkfs.ext4 -q -F "$image"
mkdir -p "$work/stick"
mount --bind "$work" /mnt
device=$(losetup -f --show "$image")
cleanup() {
  mountpoint -q "$mnt" && umount "$mnt"
  losetup -d "$device" 2>/dev/null || true
}
trap cleanup EXIT
mount "$device" "$mnt"
# Wine's server opens the files that its programs ask for, so it must see
# this namespace's mount: the test runs on a server of its own, on a view of
# the test run's prefix whose changes (the drive X:) stay in this namespace.
mkdir -p "$work/overlay" && mount -t tmpfs ut-wine-overlay "$work/overlay"
mkdir -p "$work/overlay/upper" "$work/overlay/work"
mount -t overlay ut-wine-prefix \
  -o "lowerdir=$WINEPREFIX,upperdir=$work/overlay/upper,workdir=$work/overlay/work" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
ln -sfn "$mnt" "$drive"
ln -sfn "$device" "$drive:"
echo "X: is $mnt, on $device"

# The prefix's own programs keep Wine's DLLs: its services start here, before
# the override is in the environment (started by the test program, they
# inherit it, and the drive X: can no longer be opened).
overrides=()
for dll in "${dlls[@]}"; do
  case $(file -b "$dll") in
    *x86-64*) cp "$dll" "$WINEPREFIX/drive_c/windows/system32/" ;;
    *) cp "$dll" "$WINEPREFIX/drive_c/windows/syswow64/" ;;
  esac
  overrides+=("$(basename "$dll" .dll)=n")
done
if [ ${#overrides[@]} -gt 0 ]; then
  wine wineboot </dev/null >/dev/null 2>&1
  override_list=$(IFS=';'; echo "${overrides[*]}")
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}$override_list"
fi
UT_EJECT_DRIVE=X: wine "$program" || fail "the test on X: failed"
mountpoint -q "$mnt" && fail "$mnt is still mounted"
echo "$mnt is no longer mounted"
