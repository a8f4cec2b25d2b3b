#!/usr/bin/env bash
# installed-deb.sh DEB WORK_DIR DESKTOP_ID [PROGRAM]: installs the .deb DEB
# into this system with apt (which brings what it depends on, where that is
# missing), checks the folder in /opt, the desktop entry, icons and manual
# pages in /usr/share and, when PROGRAM (the program's name) is given, starts
# the installed program from the PATH on the X display (an Xvfb of its own
# when DISPLAY names none), waits for its main window, whose class the
# desktop entry names, and closes it with Escape: its settings go to
# $XDG_CONFIG_HOME, never into /opt; then removes the package and checks that
# nothing of it stays. Needs root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
deb=$(realpath "$1") work=$2 id=$3 program=${4:-}
entry=/usr/share/applications/$id.desktop
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

# One package install at a time on this machine.
exec 9>"$UT_PACKAGE_LOCK"
flock 9
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; ut_stop_xvfb; dpkg -r 542updatetool >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install $deb"; }

folder=/opt/542UpdateTool
for f in Tavrio_EN.pdf Tavrio_FR.pdf Tavrio_GE.pdf Tavrio_ES.pdf Tavrio_NL.pdf PROG/verup.inf; do
  [ -s "$folder/$f" ] || fail "$folder/$f is not installed"
done
grep -qx 'Exec=542UpdateTool' "$entry" || fail "no desktop entry $entry"
grep -qx 'Icon=542UpdateTool' "$entry" || fail "desktop entry without icon"
for size in 16 24 32 48 64 128 256; do
  png=/usr/share/icons/hicolor/${size}x${size}/apps/542UpdateTool.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a PNG of ${size}x${size}"
done
# dpkg's trigger has indexed the manual pages.
for name in 542UpdateTool verupgen verupcopy; do
  man -k "^$name\$" 2>/dev/null | grep -q "^$name (1) " || fail "man -k does not list $name"
done

if [ -n "$program" ]; then
  [ -x "$folder/$program" ] || fail "$folder/$program is not installed"
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not on the PATH"
  [ -n "${DISPLAY:-}" ] || ut_start_xvfb 9>&- || fail "no X display to show the installed program on"
  log=$work/program.log config=$work/config
  rm -rf "$config"
  find "$folder" | sort >"$work/installed.list"
  # Without the lock's descriptor, which it would hold for as long as it runs.
  XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb "$program" >"$log" 2>&1 9>&- &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --all --pid "$pid" --name 'System Update for Tavrio' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$window" ] || { cat "$log"; fail "the installed program showed no main window"; }
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  xdotool search --all --pid "$pid" --class "^$class\$" >/dev/null ||
    fail "the program's windows are not of the class $class that the desktop entry names"
  [ "$(readlink "/proc/$pid/exe")" = "$folder/$program" ] || fail "the program did not run from $folder"
  # Closed with Escape, it stores its language. Root may write into /opt, yet
  # the program keeps its settings in the user's configuration folder, so that
  # nothing of it stays behind when the package goes. Keys go to the window
  # under the pointer (Xvfb has no window manager); a click makes it active.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 20)) $((Y + 20))
  for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool click 1 key Escape
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not close with Escape"
  wait "$pid" 2>/dev/null || true
  pid=
  ut_stop_xvfb
  grep -qx 'SLCT_LANG=0' "$config/$program/$program.ini" 2>/dev/null ||
    fail "the language is not stored in \$XDG_CONFIG_HOME/$program/"
  find "$folder" | sort | cmp -s - "$work/installed.list" ||
    fail "the program wrote into $folder: $(find "$folder" | sort | comm -13 "$work/installed.list" -)"
fi

dpkg -r 542updatetool >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
trap - EXIT
[ ! -e "$folder" ] && [ ! -e "$entry" ] || fail "files stayed after dpkg -r"
[ ! -e /usr/bin/542UpdateTool ] && [ ! -e /usr/bin/verupgen ] && [ ! -e /usr/bin/verupcopy ] || fail "programs stayed in /usr/bin after dpkg -r"
echo "the .deb installs${program:+, its program shows its main window} and removes cleanly"
