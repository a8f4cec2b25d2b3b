#!/usr/bin/env bash
# with-display.sh COMMAND [ARG]...: runs COMMAND on the X display that
# DISPLAY names, or, when there is none, on an Xvfb of its own that ends with
# it.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
if [ -z "${DISPLAY:-}" ]; then
  ut_start_xvfb || exit 1
  trap ut_stop_xvfb EXIT
fi
"$@"
