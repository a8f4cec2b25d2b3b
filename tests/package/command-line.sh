#!/usr/bin/env bash
# command-line.sh PROGRAM VERSION: the Linux program's command line. Without a
# display (no DISPLAY, no WAYLAND_DISPLAY): --help and --version answer and
# exit 0, an option that neither the program nor Qt takes gets the usage on
# standard error and exit status 2, anything else says in one line that a
# display is needed and exits 1. With a display that cannot be opened (an X
# display no server answers, a Wayland socket that is not there) it says so in
# one line and exits 1; so does a display named by -display alone. None of them reaches Qt's abort.
set -euo pipefail
program=$1 version=$2
name=$(basename "$program")
fail() { echo "FAIL: $*" >&2; exit 1; }

# An X display number with no server: no socket and no lock file of one.
x=5900
while [ -e "/tmp/.X11-unix/X$x" ] || [ -e "/tmp/.X$x-lock" ]; do x=$((x + 1)); done
runtime=$(mktemp -d) && trap 'rm -rf "$runtime"' EXIT
usage="Usage: $name [--help | --version]"
no_display="$name: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set"

# environment ; arguments ; exit status ; first line of standard output ;
# standard error (its first line where it holds the usage)
cases=(
  ";--help;0;$usage;"
  ";--version;0;$name $version;"
  ";-platform xcb --version;0;$name $version;"
  ";--style=fusion --display :1 --version;0;$name $version;"
  ";;1;;$no_display"
  ";-platform wayland;1;;$no_display"
  ";--verbose;2;;$usage"
  ";--version extra;2;;$usage"
  ";-platform;2;;$usage"
  "DISPLAY=:$x;;1;;$name: cannot open the display (DISPLAY=:$x)"
  ";-display :$x;1;;$name: cannot open the display"
  "WAYLAND_DISPLAY=ut-no-display XDG_RUNTIME_DIR=$runtime;-platform wayland;1;;$name: cannot open the display (WAYLAND_DISPLAY=ut-no-display)"
)
for entry in "${cases[@]}"; do
  IFS=";" read -r environment arguments want_status want_out want_err <<<"$entry"
  status=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= $environment "$program" $arguments >out.txt 2>err.txt || status=$?
  what="'$environment $name $arguments'"
  [ "$status" = "$want_status" ] || fail "$what exited $status, not $want_status: $(cat err.txt)"
  [ "$(head -n 1 out.txt)" = "$want_out" ] || fail "$what printed '$(head -n 1 out.txt)', not '$want_out'"
  if [ "$want_status" = 2 ]; then
    [ "$(head -n 1 err.txt)" = "$want_err" ] || fail "$what said '$(cat err.txt)' on standard error, not the usage"
    [ ! -s out.txt ] || fail "$what printed on standard output"
  else
    [ "$(cat err.txt)" = "$want_err" ] || fail "$what said '$(cat err.txt)' on standard error, not '$want_err'"
  fi
done
echo "--help and --version answer, an unknown option gets the usage, a display that is missing or cannot be opened is said in one line"
