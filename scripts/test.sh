#!/usr/bin/env bash
# Builds every configuration and runs every test in one CTest run: the native
# tests with AddressSanitizer/UndefinedBehaviorSanitizer and (threads only)
# ThreadSanitizer, the 32- and 64-bit Windows builds under Wine with Xvfb, and
# the manifest reader's fuzz run, and every benchmark once at its smallest
# size (bench/CMakeLists.txt). Needs root: it installs packages and mounts
# the real test media (a 64 KiB tmpfs that fills up, a read-only tmpfs, FUSE
# media that lie about what they hold: see ut_mount_media in lib.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$UT_ROOT"

ut_install_packages

presets=(linux linux-tsan linux-release windows-x86 windows-x64 fuzz bench bench-windows)
for preset in "${presets[@]}"; do
  ut_say "building $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

run=$UT_ROOT/build/test-run
cleanup() {
  ut_stop_wine
  ut_stop_xvfb
  ut_unmount_media "$run/media"
}
trap cleanup EXIT

ut_mount_media "$run/media"
export UT_MEDIUM_FULL=$run/media/full/ UT_MEDIUM_READONLY=$run/media/readonly/ UT_MEDIUM_LYING=$run/media/lying/
export UT_MEDIUM_WRAPPING=$run/media/wrapping/ UT_MEDIUM_NO_ENTRIES=$run/media/no-entries/
export UT_READONLY_VIEW=$run/media/readonly-view/ UT_READONLY_VIEW_SOURCE=$run/media/readonly-view-source/
# Native only: Wine reads through the page cache, so a cached lie shows it nothing.
export UT_MEDIUM_CACHED_LIE=$run/media/cached-lie/
# The journal medium writes every request that changes a name or flushes to
# its log, in order; the unflushable one fails every folder flush.
export UT_MEDIUM_JOURNAL=$run/media/journal/ UT_MEDIUM_JOURNAL_LOG=$run/media/journal.log
export UT_MEDIUM_UNFLUSHABLE=$run/media/unflushable/
export UT_REQUIRE_MEDIA=1
# The copy job of the 32-bit Windows build, which the native power-cut test
# runs under Wine.
export UT_WINE_COPY_RUN=$UT_ROOT/build/windows-x86/tests/crash/crash_copy_run.exe
ut_start_xvfb
ut_make_wine_prefix "$run/wine"
ut_wine_drive t "$run/media/full"
ut_wine_drive r "$run/media/readonly"
ut_wine_drive l "$run/media/lying"
ut_wine_drive w "$run/media/wrapping"
ut_wine_drive n "$run/media/no-entries"
ut_wine_drive j "$run/media/journal"
ut_wine_drive u "$run/media/unflushable"
source scripts/window-drives.sh
ut_window_drives "$run/drives"
# Drive settings take effect with a new wineserver; a persistent one saves
# its start-up (about 2.5 s) for every test. The prefix's own services start
# here, detached: started by a test under CTest they would hold its output
# pipe open and CTest would wait for them.
wineserver -k 2>/dev/null || true
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1

# One CTest run over all builds, so the output ends with one summary.
mkdir -p "$run/all"
{
  echo "# Every build's tests (made by scripts/test.sh)"
  for preset in "${presets[@]}"; do echo "subdirs(\"$UT_ROOT/build/$preset\")"; done
} > "$run/all/CTestTestfile.cmake"

ut_say "running the tests"
ctest --test-dir "$run/all" --output-on-failure --no-tests=error
