#!/usr/bin/env bash
# Copy time through the whole program against cp: the installed 32-bit program
# runs under Wine on Xvfb with about 100 MB in 20 files in PROG\, Copy is
# pressed with real input (xdotool), and the time runs until the box "Copying
# was completed." appears. In the same run the same files are copied with cp
# followed by sync onto the same kind of medium (a tmpfs). The last line is the
# ratio without the program's fixed 1.05 s. Needs root (mounts) and the
# windows-x86 and linux builds (scripts/test.sh makes them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$UT_ROOT"

work=$UT_ROOT/build/bench-program
program=$work/542UpdateTool
stick=$work/stick
peer=$work/peer
verupgen=$UT_ROOT/build/linux/tools/verupgen

cleanup() {
  ut_stop_wine
  ut_stop_xvfb
  for m in "$stick" "$peer"; do mountpoint -q "$m" 2>/dev/null && umount "$m"; done
  true
}
trap cleanup EXIT

rm -rf "$program"
cmake --install build/windows-x86 --prefix "$program" >/dev/null
rm -rf "$program/PROG" && mkdir -p "$program/PROG"
names=()
for i in $(seq -w 1 20); do
  head -c 5000000 /dev/urandom > "$program/PROG/DATA$i.BIN"
  names+=("DATA$i.BIN")
done
"$verupgen" -o "$program/PROG/verup.inf" "${names[@]}"

mkdir -p "$stick" "$peer"
mount -t tmpfs -o size=300m bench-stick "$stick"
mount -t tmpfs -o size=300m bench-peer "$peer"

ut_start_xvfb
ut_make_wine_prefix "$work/wine" >/dev/null
ut_wine_drive e "$stick" removable
wineserver -k 2>/dev/null || true
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1

wine "$program/542UpdateTool.exe" >/dev/null 2>&1 &
window=$(ut_wait_for_main_window) || { ut_say "the main window did not appear"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# Keys go to the window under the pointer (Xvfb has no window manager). The
# focus starts on the language list; three tabs reach the Copy button.
xdotool mousemove $((X + 20)) $((Y + 20))
xdotool key Tab Tab Tab
start=$(date +%s.%N)
xdotool key space
until xdotool search --name '^Confirm$' >/dev/null 2>&1; do sleep 0.02; done
end=$(date +%s.%N)

peer_start=$(date +%s.%N)
cp "$program"/PROG/* "$peer"/
sync -f "$peer"
peer_end=$(date +%s.%N)

cmp -s "$program/PROG/DATA20.BIN" "$stick/DATA20.BIN" || { ut_say "the stick does not hold the files"; exit 1; }
awk -v a="$start" -v b="$end" -v c="$peer_start" -v d="$peer_end" 'BEGIN {
  ours = b - a; theirs = d - c
  printf "program, Copy pressed until \"Copying was completed.\": %.2f s (of it 1.05 s fixed: the start timer and the pause before the result)\n", ours
  printf "cp + sync of the same files: %.2f s\n", theirs
  printf "ratio program / cp: %.2f\n", ours / theirs
  printf "ratio program / cp without the fixed 1.05 s: %.2f\n", (ours - 1.05) / theirs
}'
