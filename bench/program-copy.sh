#!/usr/bin/env bash
# Copy time through the whole program against cp, in one run:
#
#   bench/program-copy.sh          the installed 32-bit program under Wine,
#                                  its stick a tmpfs mapped as drive E:
#   bench/program-copy.sh --linux  the installed native program (Qt), in a
#                                  private mount namespace with a tmpfs over
#                                  /media, its stick a tmpfs at /media/STICK
#
# The program runs on Xvfb with about 100 MB in 20 files in PROG. Copy is
# pressed with real input and the time runs until the box "Copying was
# completed." is mapped (press_until_window: one X client that presses the key
# and watches the server's events, so neither end waits for a poll). The same
# files are copied with cp followed by sync, and with cp, sync and a read of
# every copy past the cache (dd iflag=direct; the program reads the whole
# update back from the medium), onto a medium of the same kind. Rounds
# alternate between the program and the peers (UT_BENCH_ROUNDS, 5 unless
# set); the best round of each counts. The last line is the ratio against
# cp + sync without the program's fixed 1.05 s. Needs root (mounts) and the
# build of the program (windows-x86 or linux-release); it builds what it
# needs of the bench preset.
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

rounds=${UT_BENCH_ROUNDS:-5}
work=$UT_ROOT/build/bench-program-$target
program=$work/542UpdateTool
cmake --preset bench >/dev/null
cmake --build --preset bench --target verupgen press_until_window >/dev/null
verupgen=$UT_ROOT/build/bench/tools/verupgen
press_until_window=$UT_ROOT/build/bench/bench/press_until_window
media=$work
[ $target = linux ] && media=/media
stick=$media/STICK
peer=$media/PEER
program_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ $target = windows ] && ut_stop_wine
  ut_stop_xvfb
  for m in "$stick" "$peer"; do mountpoint -q "$m" 2>/dev/null && umount "$m"; done
  true
}
trap cleanup EXIT

mount_medium() {
  mkdir -p "$1"
  mount -t tmpfs -o size=300m "bench-$(basename "$1")" "$1"
}

if [ $target = windows ]; then
  ut_install_folder windows-x86 "$program"
else
  ut_install_folder linux-release "$program"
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
mount_medium "$peer"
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
# focus starts on the language list; three tabs reach the Copy button, and it
# is there again once the box is answered.
xdotool mousemove $((X + 20)) $((Y + 20))
xdotool key Tab Tab Tab

# Seconds since an earlier $EPOCHREALTIME.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'; }

copy_with_cp() {
  rm -f "$peer"/*
  local start=$EPOCHREALTIME file
  cp "$program"/PROG/* "$peer"/
  sync -f "$peer"
  if [ "${1:-}" = read-back ]; then
    for file in "$peer"/*; do
      dd if="$file" of=/dev/null bs=1M iflag=direct status=none 2>/dev/null ||
        dd if="$file" of=/dev/null bs=1M iflag=nocache status=none
    done
  fi
  since "$start"
}

ours=() plain=() checked=()
for round in $(seq "$rounds"); do
  rm -f "$stick"/*
  ours+=("$("$press_until_window" space Confirm 60)") || { ut_say "no \"Copying was completed.\""; exit 1; }
  for name in "${names[@]}"; do
    cmp -s "$program/PROG/$name" "$stick/$name" || { ut_say "the stick does not hold $name"; exit 1; }
  done
  xdotool key Return
  plain+=("$(copy_with_cp)")
  checked+=("$(copy_with_cp read-back)")
  ut_say "round $round: program ${ours[-1]} s, cp + sync ${plain[-1]} s, cp + sync + direct read ${checked[-1]} s"
  sleep 0.5
done

best() { printf '%s\n' "$@" | sort -g | head -n 1; }
awk -v ours="$(best "${ours[@]}")" -v plain="$(best "${plain[@]}")" -v checked="$(best "${checked[@]}")" \
    -v rounds="$rounds" -v target="$target" 'BEGIN {
  printf "best of %d rounds each\n", rounds
  printf "program (%s), Copy pressed until \"Copying was completed.\": %.3f s (of it 1.05 s fixed: the start timer and the pause before the result)\n", target, ours
  printf "cp + sync of the same files: %.3f s\n", plain
  printf "cp + sync + direct read of the same files: %.3f s\n", checked
  printf "ratio program / cp + sync: %.2f\n", ours / plain
  printf "ratio program / cp + sync + direct read without the fixed 1.05 s: %.2f\n", (ours - 1.05) / checked
  printf "ratio program / cp + sync without the fixed 1.05 s: %.2f\n", (ours - 1.05) / plain
}'
