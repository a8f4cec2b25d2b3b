#!/usr/bin/env bash
# The installed program moved under a folder path of more than 300
# characters, started as a user starts it and driven with real keys: Copy
# puts the update onto E:, and the language it is closed with is stored
# beside the program. Runs under scripts/test.sh (its Wine prefix, Xvfb and
# drives). Usage: long-path.sh INSTALLED_FOLDER WORK_FOLDER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
installed=$1 work=$2

fail() { echo "long path: $*" >&2; exit 1; }
[ -n "${UT_DRIVE_E_DIR:-}" ] || fail "UT_DRIVE_E_DIR is not set (scripts/window-drives.sh)"
drive=${UT_DRIVE_E_DIR#Z:}
drive=${drive//\\//}

folder=$work
for part in a b c d e; do folder=$folder/$(printf "$part%.0s" $(seq 60)); done
[ ${#folder} -gt 300 ] || fail "the folder path is only ${#folder} characters"
rm -rf "$work" "$drive"/*
mkdir -p "$folder"
cp -r "$installed"/. "$folder"/
rm -f "$folder/542UpdateTool.ini"

wine "$folder/542UpdateTool.exe" >/dev/null 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true; rm -rf "$work" "$drive"/*' EXIT
window=$(ut_wait_for_main_window) || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Keys go to the window under the pointer (Xvfb has no window manager). The
# focus starts on the language list: two steps down pick the third language (German);
# three tabs reach the Copy button.
xdotool mousemove $((X + 20)) $((Y + 20))
xdotool key Down Down Tab Tab Tab space
for _ in $(seq 300); do
  xdotool search --name '^(Best.*tigen|Fehler)$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --name '^Best.*tigen$' >/dev/null 2>&1 ||
  fail "no box \"Kopieren abgeschlossen wurde.\" (the copy failed or never ended)"
xdotool key Return
# Escape once the box has gone closes the main window. Without a window
# manager Wine does not always make the main window active again when the box
# closes, and keys then reach no window: click on it first, as a user would
# (the pointer rests on an empty part of it), and press again rather than
# wait on a key that arrived while the box was still closing.
for _ in $(seq 40); do
  kill -0 $program 2>/dev/null || break
  xdotool search --name '^Best.*tigen$' >/dev/null 2>&1 || { xdotool click 1; xdotool key Escape; }
  sleep 0.5
done
kill -0 $program 2>/dev/null && fail "the program did not close with Escape"
wait $program || true

for file in "$installed"/PROG/*; do
  cmp -s "$file" "$drive/$(basename "$file")" || fail "$(basename "$file") is not on E: as in PROG"
done
grep -q 'SLCT_LANG=2000' "$folder/542UpdateTool.ini" 2>/dev/null ||
  fail "the language is not stored beside the program"
echo "long path: copied onto E: and stored the language beside the program (${#folder}-character folder)"
