#!/usr/bin/env bash
# wine-normal-user.sh PROGRAM WORK_DIR: runs the copy job test of files the
# run may not write (PROGRAM, the Windows copy job tests) as a normal user,
# in a Wine prefix of that user's own, on a drive E: that the user owns. Wine
# run as root writes a file with the read-only attribute, which hides that
# case; a normal user's Wine refuses the write, as Windows does. Needs root
# (to become the user) and Wine; exits 77 (skipped) without them unless
# UT_REQUIRE_MEDIA is set.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() {
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && fail "$1"
  echo "$1: skipped"; exit 77
}
user=nobody
[ "$(id -u)" = 0 ] || skip "becoming a normal user needs root"
command -v wine >/dev/null || skip "no Wine"
program=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work" && mkdir -p "$work/e"
chown -R "$user:" "$work"
# The user must reach the program and the work folder.
setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups test -r "$program" ||
  skip "$user cannot read $program"

windows_e="Z:${work//\//\\}\\e"
setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
  env -i PATH="$PATH" HOME="$work" DISPLAY="${DISPLAY:-}" WINEPREFIX="$work/prefix" \
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" UT_DRIVE_E_DIR="$windows_e" \
  UT_REQUIRE_READONLY_ATTRIBUTE=1 PROGRAM="$program" WORK="$work" bash -c '
    set -u
    wineboot -i >/dev/null 2>&1
    ln -sfn "$WORK/e" "$WINEPREFIX/dosdevices/e:"
    wine reg add "HKLM\\Software\\Wine\\Drives" /v e: /d floppy /f /reg:64 >/dev/null 2>&1
    wineserver -k 2>/dev/null; wineserver -w
    wine "$PROGRAM" --gtest_filter=CopyJobRunTest.AFileTheRunMayNotWriteIsFoundBeforeTheFirstChange
    status=$?
    wineserver -k 2>/dev/null
    exit $status' || fail "the test as $user failed"
