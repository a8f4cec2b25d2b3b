#!/usr/bin/env bash
# Copy time through the whole program against peers, in one run:
#
#   bench/program-copy.sh          the installed 32-bit program under Wine,
#                                  its stick a tmpfs mapped as drive E:
#   bench/program-copy.sh --linux  the installed native program (Qt), in a
#                                  private mount namespace with a tmpfs over
#                                  /media, its stick a tmpfs at /media/STICK
#   --smallest                     (with either) one round of 1 MB, for the
#                                  test command
#
# The program runs on Xvfb with about 100 MB in 20 files in PROG. Copy is
# pressed with real input and the time runs until the box "Confirm" of
# "Copying was completed." is mapped (press_until_window: one X client that
# presses the key and watches the server's events, so neither end waits for a
# poll). Rounds (UT_BENCH_ROUNDS, 7 unless set) alternate between the program
# and its peers; each line gives the median of the rounds' ratios and their
# range. The lines:
#
# - whole program: the program's time without its fixed 1.05 s (the start
#   timer and the pause before the result) against cp of the same files, sync
#   and a read of every copy past the cache (dd iflag=direct; the program
#   reads the whole update back from the medium), onto a medium of the same
#   kind; and against cp and sync alone.
# - same checks (Windows): the copy job (job_bench: a real worker thread,
#   real posts) against a plain Win32 copier of ours that does the same work
#   with the same checks (bench/MinimalCopier.h), on drive E: under the same
#   Wine, in alternating rounds.
# - windows (Windows): the Copy windows' own time, press to box less the
#   time the progress dialog was shown (the job, the start timer and the
#   pause), against a plain Win32 program that shows the same three windows
#   from the program's templates (minimal_windows), measured the same way;
#   once as measured, once without the worker thread's fixed polls that fall
#   into that time and that the peer, having no worker, does not make: at
#   least 14 ms (5 ms until the new worker is parked, 3 ms after the job's
#   busy flag, 3 ms until the worker has ended and 3 ms more).
#
# Under Wine the read-back reads the page cache (Wine opens unbuffered files
# without O_DIRECT), which the direct read of the peer does not. Needs root
# (mounts) and the build of the program (windows-x86 or linux-release); it
# builds what it needs of the bench presets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$UT_ROOT"

target=windows smallest=
for option in "$@"; do
  case "$option" in
    --linux) target=linux ;;
    --smallest) smallest=1 ;;
    *) echo "usage: bench/program-copy.sh [--linux] [--smallest]" >&2; exit 2 ;;
  esac
done
if [ $target = linux ] && [ -z "${UT_BENCH_PRIVATE_MOUNTS:-}" ]; then
  UT_BENCH_PRIVATE_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi

rounds=${UT_BENCH_ROUNDS:-7} file_bytes=5000000
[ -n "$smallest" ] && rounds=1 file_bytes=50000
work=$UT_ROOT/build/bench-program-$target
program=$work/542UpdateTool
cmake --preset bench >/dev/null
cmake --build --preset bench --target verupgen press_until_window >/dev/null
verupgen=$UT_ROOT/build/bench/tools/verupgen
press_until_window=$UT_ROOT/build/bench/bench/press_until_window
if [ $target = windows ]; then
  cmake --preset bench-windows >/dev/null
  cmake --build --preset bench-windows --target job_bench minimal_windows >/dev/null
  job_bench=$UT_ROOT/build/bench-windows/bench/job_bench.exe
  minimal_windows=$UT_ROOT/build/bench-windows/bench/minimal_windows.exe
fi
media=$work
[ $target = linux ] && media=/media
stick=$media/STICK
peer=$media/PEER
program_pid= minimal_pid=

cleanup() {
  for pid in "$program_pid" "$minimal_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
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
  head -c "$file_bytes" /dev/urandom > "$program/PROG/DATA$i.BIN"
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
if [ $target = windows ]; then
  wine "$minimal_windows" >/dev/null 2>&1 &
  minimal_pid=$!
  for _ in $(seq 100); do
    minimal=$(xdotool search --name 'Minimal copy windows' 2>/dev/null | head -n 1) && [ -n "$minimal" ] && break
    sleep 0.2
  done
  [ -n "$minimal" ] || { ut_say "the minimal windows did not appear"; exit 1; }
fi

# Keys go to the window under the pointer (Xvfb has no window manager), once
# a click has made it the active one. The program's focus starts on the
# language list; three tabs reach the Copy button, and it is there again once
# the box is answered. The minimal program's focus is on its Copy button.
point_at() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1
  sleep 0.3
}
point_at "$window"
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

# One press of Copy until the box "Confirm": the whole time, and the time the
# progress dialog ("Copy") was shown.
press_copy() {
  "$press_until_window" space Confirm 60 Copy || { ut_say "no box \"Confirm\" after Copy"; exit 1; }
  sleep 0.2
  xdotool key Return
  sleep 0.3
}

ours=() plain=() checked=() windows=() minimal_windows=()
for round in $(seq "$rounds"); do
  rm -f "$stick"/*
  [ $target = windows ] && point_at "$window"
  press_copy >"$work/press"
  read -r total shown <"$work/press"
  for name in "${names[@]}"; do
    cmp -s "$program/PROG/$name" "$stick/$name" || { ut_say "the stick does not hold $name"; exit 1; }
  done
  ours+=("$total")
  windows+=("$(awk -v t="$total" -v s="$shown" 'BEGIN { printf "%.4f", t - s }')")
  plain+=("$(copy_with_cp)")
  checked+=("$(copy_with_cp read-back)")
  line="round $round: program ${ours[-1]} s (its windows ${windows[-1]} s)"
  line+=", cp + sync ${plain[-1]} s, cp + sync + direct read ${checked[-1]} s"
  if [ $target = windows ]; then
    point_at "$minimal"
    press_copy >"$work/press"
    read -r total shown <"$work/press"
    minimal_windows+=("$(awk -v t="$total" -v s="$shown" 'BEGIN { printf "%.4f", t - s }')")
    line+=", minimal windows ${minimal_windows[-1]} s"
  fi
  ut_say "$line"
done

jobs_vs_copier=()
if [ $target = windows ]; then
  rm -f "$stick"/*
  update="Z:${program//\//\\}\\PROG\\"
  # Its rounds are short: three for each of the program's.
  wine "$job_bench" "$update" 'E:\' $((3 * rounds)) >"$work/jobs" 2>/dev/null </dev/null
  while read -r job copier; do
    ut_say "copy job $job s, minimal copier $copier s"
    jobs_vs_copier+=("$job $copier")
  done <"$work/jobs"
  [ ${#jobs_vs_copier[@]} -eq $((3 * rounds)) ] || { ut_say "job_bench failed"; exit 1; }
fi

# ratio_line TEXT: the median and range of the ratios read one a line.
ratio_line() {
  sort -g | awk -v text="$1" '{ r[NR] = $1 } END {
    printf "%s: %.2f [%.2f-%.2f] (median [range] of %d rounds)\n", text, r[int((NR + 1) / 2)], r[1], r[NR], NR }'
}
per_round() { paste -d ' ' <(printf '%s\n' "${@:2}" | head -n "$1") <(printf '%s\n' "${@:2}" | tail -n "$1"); }

echo "program ($target), Copy pressed until \"Copying was completed.\", $rounds rounds"
per_round "$rounds" "${ours[@]}" "${checked[@]}" | awk '{ print ($1 - 1.05) / $2 }' |
  ratio_line "whole program without the fixed 1.05 s / cp + sync + direct read"
per_round "$rounds" "${ours[@]}" "${plain[@]}" | awk '{ print ($1 - 1.05) / $2 }' |
  ratio_line "whole program without the fixed 1.05 s / cp + sync"
if [ $target = windows ]; then
  printf '%s\n' "${jobs_vs_copier[@]}" | awk '{ print $1 / $2 }' |
    ratio_line "same checks: copy job / minimal Win32 copier with the same checks"
  per_round "$rounds" "${windows[@]}" "${minimal_windows[@]}" | awk '{ print $1 / $2 }' |
    ratio_line "windows: the Copy windows' own time / a minimal Win32 program's"
  per_round "$rounds" "${windows[@]}" "${minimal_windows[@]}" | awk '{ print ($1 - 0.014) / $2 }' |
    ratio_line "windows without the worker's fixed 14 ms of polls / a minimal Win32 program's"
fi
