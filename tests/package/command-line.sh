#!/usr/bin/env bash
# command-line.sh PROGRAM VERSION: the Linux program started without a
# display (no DISPLAY, no WAYLAND_DISPLAY): --help and --version answer and
# exit 0, anything else says in one line that a display is needed and exits
# 1; none of them reaches Qt, which would abort.
set -euo pipefail
program=$1 version=$2
name=$(basename "$program")
fail() { echo "FAIL: $*" >&2; exit 1; }

# arguments ; exit status ; first line of standard output ; standard error
cases=(
  "--help;0;Usage: $name [--help | --version];"
  "--version;0;$name $version;"
  "-platform xcb --version;0;$name $version;"
  ";1;;$name: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
  "--verbose;1;;$name: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
  "-platform wayland;1;;$name: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
)
for entry in "${cases[@]}"; do
  IFS=";" read -r arguments want_status want_out want_err <<<"$entry"
  status=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" $arguments >out.txt 2>err.txt || status=$?
  [ "$status" = "$want_status" ] || fail "'$name $arguments' exited $status, not $want_status: $(cat err.txt)"
  [ "$(head -n 1 out.txt)" = "$want_out" ] || fail "'$name $arguments' printed '$(head -n 1 out.txt)', not '$want_out'"
  [ "$(cat err.txt)" = "$want_err" ] || fail "'$name $arguments' said '$(cat err.txt)' on standard error, not '$want_err'"
done
echo "without a display: --help and --version answer, anything else says that a display is needed"
