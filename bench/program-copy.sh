#!/usr/bin/env bash
# Copy time through the whole program against cp, in one run:
#
#   bench/program-copy.sh          the installed 32-bit program under Wine,
#                                  its stick a tmpfs mapped as drive E:
#   bench/program-copy.sh --linux  the installed native program (Qt), in a
#                                  private mount namespace with a tmpfs over
#                                  /media, its stick a tmpfs at /media/STICK
#
# The program runs on Xvfb with about 100 MB in 20 files in PROG, Copy is
# pressed with real input (xdotool), and the time runs until the box "Copying
# was completed." appears. Then the same files are copied with cp followed by
# sync, and with cp, sync and cmp (the program reads each file back), each
# onto a fresh medium of the same kind. The last lines are the ratios without
# the program's fixed 1.05 s. Needs root (mounts) and the build of the program
# (windows-x86 or linux-release; verupgen from linux-release).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$UT_ROOT"

target=windows
case "${1:-}" in
  "") ;;
  --linux) target=linux ;;
  *) echo "usage: bench/program-copy.sh [--linux]" >&2; exit 2 ;;
esac
if [ $target = linux ] && [ -z "${UT_BENCH_PRIVATE_MOUNTS:-}" ]; then
  UT_BENCH_PRIVATE_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi

work=$UT_ROOT/build/bench-program-$target
program=$work/542UpdateTool
verupgen=$UT_ROOT/build/linux-release/tools/verupgen
media=$work
[ $target = linux ] && media=/media
stick=$media/STICK
peer_cp=$media/PEER-CP
peer_cmp=$media/PEER-CMP
program_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ $target = windows ] && ut_stop_wine
  ut_stop_xvfb
  for m in "$stick" "$peer_cp" "$peer_cmp"; do mountpoint -q "$m" 2>/dev/null && umount "$m"; done
  true
}
trap cleanup EXIT

mount_medium() {
  mkdir -p "$1"
  mount -t tmpfs -o size=300m "bench-$(basename "$1")" "$1"
}

seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

copy_and_sync() {
  cp "$program"/PROG/* "$1"/
  sync -f "$1"
}

copy_sync_and_compare() {
  local file
  copy_and_sync "$1"
  for file in "$program"/PROG/*; do cmp -s "$file" "$1/${file##*/}"; done
}

rm -rf "$program"
if [ $target = windows ]; then
  cmake --install build/windows-x86 --prefix "$program" >/dev/null
else
  cmake --install build/linux-release --prefix "$program" >/dev/null
  mount -t tmpfs bench-media /media
fi
rm -rf "$program/PROG" && mkdir -p "$program/PROG"
names=()
for i in $(seq -w 1 20); do
  head -c 5000000 /dev/urandom > "$program/PROG/DATA$i.BIN"
  names+=("DATA$i.BIN")
done
"$verupgen" -o "$program/PROG/verup.inf" "${names[@]}"

mount_medium "$stick"
ut_start_xvfb
if [ $target = windows ]; then
  ut_make_wine_prefix "$work/wine" >/dev/null
  ut_wine_drive e "$stick" removable
  wineserver -k 2>/dev/null || true
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  wine "$program/542UpdateTool.exe" >/dev/null 2>&1 &
else
  QT_QPA_PLATFORM=xcb "$program/542UpdateTool" >/dev/null 2>&1 &
fi
program_pid=$!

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
for name in "${names[@]}"; do
  cmp -s "$program/PROG/$name" "$stick/$name" || { ut_say "the stick does not hold $name"; exit 1; }
done

mount_medium "$peer_cp"
cp_seconds=$(seconds_of copy_and_sync "$peer_cp")
mount_medium "$peer_cmp"
cmp_seconds=$(seconds_of copy_sync_and_compare "$peer_cmp")

awk -v a="$start" -v b="$end" -v cp="$cp_seconds" -v cmp="$cmp_seconds" -v target="$target" 'BEGIN {
  ours = b - a
  printf "program (%s), Copy pressed until \"Copying was completed.\": %.2f s (of it 1.05 s fixed: the start timer and the pause before the result)\n", target, ours
  printf "cp + sync of the same files: %.2f s\n", cp
  printf "cp + sync + cmp of the same files: %.2f s\n", cmp
  printf "ratio program / cp + sync: %.2f\n", ours / cp
  printf "ratio program / cp + sync + cmp: %.2f\n", ours / cmp
  printf "ratio program / cp + sync without the fixed 1.05 s: %.2f\n", (ours - 1.05) / cp
  printf "ratio program / cp + sync + cmp without the fixed 1.05 s: %.2f\n", (ours - 1.05) / cmp
}'
