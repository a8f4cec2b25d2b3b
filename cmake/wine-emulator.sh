#!/bin/sh
# Runs a Windows program of the build under Wine (the cross builds' emulator).
# The real test media that scripts/test.sh mounts are seen by Windows programs
# as the Wine drives it maps onto them, T: (full-able), R: (read-only), L:
# (lying), W: (wrapping), J: (journal, whose log is reached through Z:) and
# U: (unflushable). The cached-lie medium shows what only Linux does (reads
# past the cache), so Windows programs are not given it.
[ -n "${UT_MEDIUM_FULL:-}" ] && UT_MEDIUM_FULL='T:\' && export UT_MEDIUM_FULL
[ -n "${UT_MEDIUM_READONLY:-}" ] && UT_MEDIUM_READONLY='R:\' && export UT_MEDIUM_READONLY
[ -n "${UT_MEDIUM_LYING:-}" ] && UT_MEDIUM_LYING='L:\' && export UT_MEDIUM_LYING
[ -n "${UT_MEDIUM_WRAPPING:-}" ] && UT_MEDIUM_WRAPPING='W:\' && export UT_MEDIUM_WRAPPING
[ -n "${UT_MEDIUM_JOURNAL:-}" ] && UT_MEDIUM_JOURNAL='J:\' && export UT_MEDIUM_JOURNAL
[ -n "${UT_MEDIUM_JOURNAL_LOG:-}" ] &&
  UT_MEDIUM_JOURNAL_LOG="Z:$(printf '%s' "$UT_MEDIUM_JOURNAL_LOG" | tr / '\\')" &&
  export UT_MEDIUM_JOURNAL_LOG
[ -n "${UT_MEDIUM_UNFLUSHABLE:-}" ] && UT_MEDIUM_UNFLUSHABLE='U:\' && export UT_MEDIUM_UNFLUSHABLE
unset UT_MEDIUM_CACHED_LIE

# Now and then (seen once in several hundred starts) Wine fails to load a program
# at all and falls back to its shell start, which prints the line below. That
# is Wine not starting the program, not the program failing: start it once
# more. The output goes through files, which also keeps Wine's own service
# processes from holding the caller's output pipes open.
not_started='Application could not be started, or no application associated with the specified file.'
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  wine "$@" >"$out" 2>"$err"
  status=$?
  [ "$status" -ne 0 ] && [ "$(head -n 1 "$out")" = "$not_started" ] && [ "$attempt" = 1 ] && continue
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
