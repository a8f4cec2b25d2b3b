#!/usr/bin/env bash
# Volume arrivals and idle wake-ups of the installed native program against a
# polling peer: installs the linux-release build, starts Xvfb and runs
# program_volume_bench of the bench build on it (the bench makes its own
# private mount namespace). Needs root and the linux-release build; it builds
# what it needs of the bench preset. --smallest: one round and the shortest
# idle times, for the test command.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$UT_ROOT"
case "${1:-}" in
  "" | --smallest) ;;
  *) echo "usage: bench/program-volumes.sh [--smallest]" >&2; exit 2 ;;
esac

program=$UT_ROOT/build/bench-program-volumes/542UpdateTool
trap ut_stop_xvfb EXIT
cmake --preset bench >/dev/null
cmake --build --preset bench --target program_volume_bench >/dev/null
ut_install_folder linux-release "$program"
ut_start_xvfb
build/bench/bench/program_volume_bench ${1:+"$1"} "$program/542UpdateTool"
