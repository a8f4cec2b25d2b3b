#!/usr/bin/env bash
# Volume arrivals and idle wake-ups of the installed native program against a
# polling peer: installs the linux-release build, starts Xvfb and runs
# program_volume_bench of the bench build on it (the bench makes its own
# private mount namespace). Needs root and both builds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$UT_ROOT"

program=$UT_ROOT/build/bench-program-volumes/542UpdateTool
trap ut_stop_xvfb EXIT
rm -rf "$program"
cmake --install build/linux-release --prefix "$program" >/dev/null
ut_start_xvfb
build/bench/bench/program_volume_bench "$program/542UpdateTool"
