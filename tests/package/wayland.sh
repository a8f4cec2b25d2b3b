#!/usr/bin/env bash
# wayland.sh BUILD_DIR: the program as users get it (the install rules'
# folder) on a Wayland desktop: a headless Weston of the test's own, Qt's
# Wayland platform and no X display at all. The program shows its main window
# with its title (the Wayland protocol log shows the title it sets), its list
# shows the stick mounted below /media, and Copy completes: the update is on
# the stick (wayland_copy.py drives the windows over the accessibility bus,
# as a screen reader or a test robot does; Weston has no way to type into a
# window from outside). The stick is a tmpfs in a private mount namespace.
# Needs root; exits 77 (skipped) without it or without Weston, unless
# UT_REQUIRE_MEDIA is set.
set -euo pipefail
build=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

missing=
[ "$(id -u)" = 0 ] || missing="root for a private mount namespace"
command -v weston >/dev/null || missing="weston"
command -v dbus-run-session >/dev/null || missing="dbus-run-session (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="the accessibility bus (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing="pyatspi (python3-pyatspi)"
if [ -n "$missing" ]; then
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && fail "no $missing"
  echo "no $missing: skipped"; exit 77
fi

work=$(mktemp -d)
weston=
trap '[ -n "$weston" ] && kill "$weston" 2>/dev/null; rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/folder" >/dev/null

# Weston's socket in a runtime folder of its own.
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=ut-wayland
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log"; fail "Weston did not start"; }

stick=/media/UTWAYLAND
protocol=$work/wayland-protocol.log
env -u DISPLAY unshare -m --propagation private sh -ec '
  mount -t tmpfs -o size=1m,mode=0755 ut-media /media
  mkdir "$2"
  mount -t tmpfs -o size=8m ut-wayland-stick "$2"
  exec dbus-run-session -- /usr/bin/python3 "$1/wayland_copy.py" "$3/folder" "$2" "$4"' \
  sh "$here" "$stick" "$work" "$protocol" 2> >(grep -v 'fd limit\|dbus-daemon\|SpiRegistry' >&2)

# Qt drew the window through Wayland itself, not through an X server. The
# protocol log names the object xdg_toplevel@N (libwayland 1.21, Debian 12)
# or xdg_toplevel#N (1.23, Debian 13).
grep -q 'xdg_toplevel[@#][0-9]*\.set_title("System Update for Tavrio")' "$protocol" ||
  fail "the program set no Wayland toplevel title 'System Update for Tavrio'"
echo "on Wayland: the main window has its title, the list shows the stick and Copy completes"
