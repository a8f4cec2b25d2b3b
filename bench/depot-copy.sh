#!/usr/bin/env bash
# A depot's four sticks, in one run:
#
#   bench/depot-copy.sh [--windows] [--smallest] [--megabytes N] [VERUPCOPY]
#
# (a) one verupcopy --no-eject run that writes four sticks at once, against
# (b) four verupcopy --no-eject runs in turn, one stick each, and against
# (c) the peer: four cp of the update + sync + a read of every copy past the
# cache (dd iflag=direct; the job reads the whole update back from the
# medium), side by side, one per stick. Each line gives the median of the
# rounds' ratios a/c, b/c and a/b and their range; rounds (UT_BENCH_ROUNDS,
# 5 unless set) take the three ways in turn, each checked afterwards against
# the update, and clear only the update's files from the sticks between them.
#
# The sticks are four ext4 images on loop devices (their files in a tmpfs),
# mounted at /media/STICK1..4 in a private mount namespace with a tmpfs over
# /media: real block devices, so that the job's flushes, its read-back past
# the cache and the peer's sync and direct reads go through a device and its
# page cache, which a tmpfs (the memory that holds the files) would skip. The
# update is N MB (100 unless given; 2 with --smallest, one round, for the
# test command) in 10 files. With --windows, verupcopy.exe runs under Wine
# (one wineserver for the whole run) on the removable drives E: to H: of a
# private prefix over the same four mounts; the peer stays native. Under
# Wine the read-back reads the page cache (Wine opens unbuffered files
# without O_DIRECT), which the peer's direct read does not.
#
# Each verupcopy run ends with the copy job's fixed 1 s pause before its
# result, which four runs in turn pay four times: the last lines give the
# ratios without those pauses. VERUPCOPY is the program to measure
# (verupgen beside it writes the manifest); unless given, the bench or
# bench-windows build's, built first. Needs root (mounts, loop devices).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

arguments=("$@")
target=linux rounds=${UT_BENCH_ROUNDS:-5} megabytes=100 verupcopy=
while [ $# -gt 0 ]; do
  case "$1" in
    --windows) target=windows ;;
    --smallest) rounds=1 megabytes=2 ;;
    --megabytes) megabytes=$2; shift ;;
    -*) echo "usage: bench/depot-copy.sh [--windows] [--smallest] [--megabytes N] [VERUPCOPY]" >&2; exit 2 ;;
    *) verupcopy=$(realpath "$1") ;;
  esac
  shift
done
if [ -z "${UT_BENCH_PRIVATE_MOUNTS:-}" ]; then
  UT_BENCH_PRIVATE_MOUNTS=1 exec unshare -m --propagation private "$0" "${arguments[@]}"
fi

cd "$UT_ROOT"
work=$UT_ROOT/build/bench-depot-$target
if [ -z "$verupcopy" ]; then
  preset=bench
  [ $target = windows ] && preset=bench-windows
  cmake --preset $preset >/dev/null
  cmake --build --preset $preset --target verupcopy verupgen >/dev/null
  verupcopy=$UT_ROOT/build/$preset/tools/verupcopy
  [ $target = windows ] && verupcopy+=.exe
fi
verupgen=$(dirname "$verupcopy")/verupgen
[ $target = windows ] && verupgen+=.exe
[ -x "$verupcopy" ] && [ -x "$verupgen" ] || { ut_say "no $verupcopy or $verupgen"; exit 1; }

sticks=() loops=()
cleanup() {
  [ $target = windows ] && ut_stop_wine
  local stick loop
  for stick in "${sticks[@]}"; do mountpoint -q "$stick" && umount "$stick"; done
  for loop in "${loops[@]}"; do losetup -d "$loop"; done
  true
}
trap cleanup EXIT

mkdir -p "$work"
mount -t tmpfs ut-bench-media /media
mkdir /media/images /media/update
for s in 1 2 3 4; do
  image=/media/images/stick$s.img
  truncate -s $((megabytes * 2 + 32))M "$image"
  mkfs.ext4 -q -F "$image"
  loops+=("$(losetup -f --show "$image")")
  mkdir "/media/STICK$s"
  mount -t ext4 "${loops[-1]}" "/media/STICK$s"
  sticks+=("/media/STICK$s")
done

update=/media/update
names=()
for i in $(seq -w 1 10); do
  head -c $((megabytes * 100000)) /dev/urandom >"$update/FILE$i.DAT"
  names+=("FILE$i.DAT")
done

# run_verupcopy TARGET...: one verupcopy run over the targets; its output
# goes to $work/last-run and is shown when it fails.
if [ $target = windows ]; then
  ut_make_wine_prefix "$work/wine" >/dev/null
  targets=(E: F: G: H:)
  for s in 0 1 2 3; do ut_wine_drive "${targets[s]%:}" "${sticks[s]}" removable; done
  wineserver -k 2>/dev/null || true
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  windows_update="Z:${update//\//\\}"
  (cd "$update" && wine "$verupgen" -o verup.inf "${names[@]}" </dev/null)
  run_verupcopy() {
    wine "$verupcopy" --no-eject --update "$windows_update" "$@" </dev/null >"$work/last-run" 2>&1 ||
      { cat "$work/last-run" >&2; ut_say "verupcopy.exe $* failed"; exit 1; }
  }
else
  targets=("${sticks[@]}")
  "$verupgen" -o "$update/verup.inf" "${names[@]}"
  run_verupcopy() {
    "$verupcopy" --no-eject --update "$update" "$@" </dev/null >"$work/last-run" 2>&1 ||
      { cat "$work/last-run" >&2; ut_say "verupcopy $* failed"; exit 1; }
  }
fi
[ -f "$update/verup.inf" ] || { ut_say "verupgen wrote no manifest"; exit 1; }
update_files=(verup.inf "${names[@]}")

clear_sticks() {
  local stick name
  for stick in "${sticks[@]}"; do
    for name in "${update_files[@]}"; do rm -f "$stick/$name"; done
  done
}

sticks_hold_the_update() {
  local stick name
  for stick in "${sticks[@]}"; do
    for name in "${update_files[@]}"; do
      cmp -s "$update/$name" "$stick/$name" || { ut_say "$stick does not hold $name after $1"; exit 1; }
    done
  done
}

at_once() { run_verupcopy "${targets[@]}"; }

in_turn() {
  local one
  for one in "${targets[@]}"; do run_verupcopy "$one"; done
}

peer_stick() {
  local stick=$1 name
  cp "${update_files[@]/#/$update/}" "$stick"/
  sync -f "$stick"
  for name in "${update_files[@]}"; do
    dd if="$stick/$name" of=/dev/null bs=1M iflag=direct status=none
  done
}

peers_side_by_side() {
  local stick pids=() pid
  for stick in "${sticks[@]}"; do
    peer_stick "$stick" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
}

# timed WAY: the seconds WAY takes, from clear sticks, checked afterwards.
timed() {
  clear_sticks
  local start=$EPOCHREALTIME
  "$1"
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
  sticks_hold_the_update "$1"
}

times=$work/times
: >"$times"
for round in $(seq "$rounds"); do
  once=$(timed at_once)
  turn=$(timed in_turn)
  peer=$(timed peers_side_by_side)
  ut_say "round $round: four at once $once s, four in turn $turn s, four cp + sync + direct read side by side $peer s"
  echo "$once $turn $peer" >>"$times"
done

# ratio_line TEXT AWK-EXPRESSION: its median and range over the rounds, from
# the times a, b, c ($1, $2, $3).
ratio_line() {
  awk "{ print $2 }" "$times" | sort -g | awk -v text="$1" '{ r[NR] = $1 }
    END { printf "%s: %.2f [%.2f-%.2f] (median [range] of %d rounds)\n", text, r[int((NR + 1) / 2)], r[1], r[NR], NR }'
}
echo "verupcopy ($target), four sticks of $megabytes MB in ${#names[@]} files and verup.inf, $rounds rounds"
peers="four cp + sync + direct read side by side"
ratio_line "four at once / $peers" '$1 / $3'
ratio_line "four in turn / $peers" '$2 / $3'
ratio_line "four at once / four in turn" '$1 / $2'
ratio_line "four at once without the fixed 1 s / $peers" '($1 - 1) / $3'
ratio_line "four in turn without the fixed 4 x 1 s / $peers" '($2 - 4) / $3'
ratio_line "four at once / four in turn, both without the fixed 1 s per run" '($1 - 1) / ($2 - 4)'
