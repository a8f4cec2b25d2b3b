#!/usr/bin/env bash
# Four sticks written at once by verupcopy, against the same four written by
# four verupcopy runs in turn, and against four cp + sync + direct reads side
# by side, natively, in one run:
#
#   bench/depot-copy.sh [VERUPCOPY]   (build/bench/tools/verupcopy unless given)
#   bench/depot-copy.sh --wine VERUPCOPY_EXE
#                                     verupcopy.exe under Wine, in a prefix of
#                                     its own whose removable drives E: to H:
#                                     are the sticks
#
# In a private mount namespace with a tmpfs over /media, each stick a tmpfs
# below it; the update is UT_BENCH_MB (100 unless set) in 10 files. Rounds
# (UT_BENCH_ROUNDS, 5 unless set) take the three ways in turn; each line
# gives the median of the rounds' ratios and their range. verupcopy runs with
# --no-eject (a memory file system has nothing to eject). Each of its runs
# ends with the copy job's fixed 1 s pause before the result (the progress
# dialog's, kept for the console), which four runs in turn pay four times:
# the lines give the ratios as measured and without those pauses. The peer
# reads every copy past the cache (dd iflag=direct, where the file system
# takes it), as the job reads the update back from the medium.
# Needs root (mounts).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wine=
if [ "${1:-}" = --wine ]; then
  wine=--wine
  shift
fi
verupcopy=$(realpath "${1:-$root/build/bench/tools/verupcopy}")
rounds=${UT_BENCH_ROUNDS:-5}
megabytes=${UT_BENCH_MB:-100}
[ -f "$verupcopy" ] || { echo "no $verupcopy" >&2; exit 1; }

if [ "${UT_BENCH_NAMESPACE:-}" != 1 ]; then
  UT_BENCH_NAMESPACE=1 exec unshare --mount --propagation private "$0" $wine "$verupcopy"
fi
mount -t tmpfs ut-bench /media
update=/media/update
mkdir -p "$update"
names=()
for i in $(seq 10); do
  head -c $((megabytes * 100000)) /dev/urandom >"$update/FILE$i.DAT"
  names+=("FILE$i.DAT")
done
# The build machine's verupgen: beside verupcopy natively, its -host copy
# in a cross build.
verupgen=$(dirname "$verupcopy")/verupgen
[ -n "$wine" ] && verupgen+=-host
"$verupgen" -o "$update/verup.inf" "${names[@]}"
sticks=()
targets=()
for s in 1 2 3 4; do
  mkdir -p "/media/STICK$s"
  sticks+=("/media/STICK$s")
done
run_verupcopy() { "$verupcopy" "$@"; }
from_update=$update
if [ -n "$wine" ]; then
  source "$root/scripts/lib.sh"
  ut_make_wine_prefix /media/wine >/dev/null 2>&1
  letters=(e f g h)
  for s in 0 1 2 3; do
    ut_wine_drive "${letters[s]}" "${sticks[s]}" removable
    targets+=("${letters[s]^^}:")
  done
  wineserver -k 2>/dev/null || true
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  trap 'wineserver -k 2>/dev/null || true' EXIT
  run_verupcopy() { wine "$verupcopy" "$@"; }
  from_update='Z:\media\update'
else
  targets=("${sticks[@]}")
fi

fresh_sticks() {
  local stick
  for stick in "${sticks[@]}"; do
    mountpoint -q "$stick" && umount "$stick"
    mount -t tmpfs -o size=$((megabytes * 2))m ut-stick "$stick"
  done
}

now() { date +%s%N; }

# Seconds since START (nanoseconds).
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }

at_once() { run_verupcopy --no-eject --update "$from_update" "${targets[@]}" >/dev/null 2>&1; }

in_turn() {
  local target
  for target in "${targets[@]}"; do
    run_verupcopy --no-eject --update "$from_update" "$target" >/dev/null 2>&1
  done
}

peer_stick() {
  local stick=$1 name
  cp "$update"/* "$stick"/
  sync -f "$stick"
  for name in verup.inf "${names[@]}"; do
    dd if="$stick/$name" of=/dev/null bs=1M iflag=direct status=none 2>/dev/null ||
      dd if="$stick/$name" of=/dev/null bs=1M iflag=nocache status=none
  done
}

peers_side_by_side() {
  local stick pids=()
  for stick in "${sticks[@]}"; do
    peer_stick "$stick" &
    pids+=($!)
  done
  wait "${pids[@]}"
}

ratios=$(mktemp)
for round in $(seq "$rounds"); do
  fresh_sticks
  start=$(now); at_once; once=$(seconds_since "$start")
  fresh_sticks
  start=$(now); in_turn; turn=$(seconds_since "$start")
  fresh_sticks
  start=$(now); peers_side_by_side; peer=$(seconds_since "$start")
  echo "round $round: at once $once s, in turn $turn s, cp + sync + direct read side by side $peer s" >&2
  echo "$once $turn $peer" >>"$ratios"
done

# ratio_line TEXT AWK-EXPRESSION: the median and range over the rounds.
ratio_line() {
  awk "{ print $2 }" "$ratios" | sort -g | awk -v text="$1" '{ r[NR] = $1 }
    END { printf "%s: %.2f [%.2f-%.2f] (median [range] of %d rounds)\n", text, r[int((NR + 1) / 2)], r[1], r[NR], NR }'
}
ratio_line "four at once / four in turn" '$1 / $2'
ratio_line "four at once / four in turn, without the fixed 1 s per run" '($1 - 1) / ($2 - 4)'
ratio_line "four at once / four cp + sync + direct read side by side" '$1 / $3'
ratio_line "four at once without the fixed 1 s / four cp + sync + direct read side by side" '($1 - 1) / $3'
rm -f "$ratios"
