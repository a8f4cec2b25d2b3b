#!/usr/bin/env bash
# accessible-names.sh PROGRAM: reads the main window of the Linux program over
# the accessibility bus, as a screen reader does (accessible_names.py). Starts
# what it needs: its own Xvfb display and its own D-Bus session, which must
# run before the program starts or Qt never joins the accessibility bus.
# Exits 77 (skipped) when one of them cannot be had, unless UT_REQUIRE_MEDIA
# is set, which asks for every test to run.
set -euo pipefail
program=$1
here=$(dirname "${BASH_SOURCE[0]}")

missing=
command -v Xvfb >/dev/null || missing="Xvfb (xvfb)"
command -v dbus-run-session >/dev/null || missing="dbus-run-session (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="the accessibility bus (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing="pyatspi (python3-pyatspi)"
if [ -n "$missing" ]; then
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && { echo "FAIL: no $missing" >&2; exit 1; }
  echo "no $missing: skipped"; exit 77
fi

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# Xvfb picks a free display and writes its number to the descriptor.
exec 8>"$work/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 8>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

dbus-run-session -- /usr/bin/python3 "$here/accessible_names.py" "$program" "$work" 2> >(grep -v 'fd limit' >&2)
