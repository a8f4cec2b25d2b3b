#!/usr/bin/env bash
# check-deb.sh CPACK BUILD_DIR WORK_DIR DESKTOP_ID: makes the build's .deb and
# checks it with this system's Debian and desktop tools (deb-rules.sh).
# Needs no root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/make-deb.sh"
cpack=$1 build=$2 work=$3 id=$4
deb=$(ut_make_deb "$cpack" "$build" "$work/package")
"$(dirname "${BASH_SOURCE[0]}")/deb-rules.sh" "$deb" "$work/rules" "$id"
