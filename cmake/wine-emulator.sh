#!/bin/sh
# Runs a Windows program of the build under Wine (the cross builds' emulator).
# The real test media that scripts/test.sh mounts are seen by Windows programs
# as the Wine drives it maps onto them, T: (full-able) and R: (read-only).
[ -n "${UT_MEDIUM_FULL:-}" ] && UT_MEDIUM_FULL='T:\' && export UT_MEDIUM_FULL
[ -n "${UT_MEDIUM_READONLY:-}" ] && UT_MEDIUM_READONLY='R:\' && export UT_MEDIUM_READONLY
exec wine "$@"
