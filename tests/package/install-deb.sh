#!/usr/bin/env bash
# install-deb.sh CPACK BUILD_DIR WORK_DIR DESKTOP_ID [PROGRAM]: makes the
# build's .deb, installs it into this system and starts its program
# (installed-deb.sh). Needs root; exits 77 (skipped) without it unless
# UT_REQUIRE_MEDIA is set.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/make-deb.sh"
cpack=$1 build=$2 work=$3 id=$4 program=${5:-}
if [ "$(id -u)" != 0 ]; then
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && { echo "FAIL: installing a package needs root" >&2; exit 1; }
  echo "installing a package needs root: skipped"; exit 77
fi
deb=$(ut_make_deb "$cpack" "$build" "$work/package")
"$here/installed-deb.sh" "$deb" "$work/installed" "$id" $program
