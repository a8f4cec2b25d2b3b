#!/usr/bin/env bash
# run-smallest.sh LINES COMMAND...: runs a benchmark once (COMMAND, given its
# --smallest), as the test command does: it passes when the benchmark
# completes and its output has a line matching LINES (an extended regular
# expression), whatever the times.
set -uo pipefail
lines=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || { echo "the benchmark ended with status $status" >&2; exit 1; }
grep -Eq -- "$lines" <<<"$output" || { echo "the benchmark printed no line matching: $lines" >&2; exit 1; }
