#!/usr/bin/env bash
# check-deb-debian13.sh CPACK BUILD_DIR WORK_DIR DESKTOP_ID PROGRAM: the
# build's .deb on Debian 13, in a minimal root made once with debootstrap and
# kept in BUILD_DIR/debian13-root: Debian 13's lintian, AppStream and desktop
# tools check it (deb-rules.sh); apt, asked what it would install, takes the
# first alternative of each recommended group; installed with apt, its
# program shows its main window on an X server of the root's own
# (installed-deb.sh). Needs root; exits 77 (skipped) without it unless
# UT_REQUIRE_MEDIA is set.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/debian13-root.sh"
source "$here/make-deb.sh"
cpack=$1 build=$2 work=$3 id=$4 program=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && fail "a Debian 13 root needs root"
  echo "a Debian 13 root needs root: skipped"; exit 77
fi

root=$build/debian13-root
exec 9>"$root.lock"
flock 9
ut_debian13_root "$root" 9>&-
deb=$(ut_make_deb "$cpack" "$build" "$work/package")

# The checks' scripts at the places they have in the tree, beside the .deb.
inside=/root/deb-check
rm -rf "${root:?}$inside"
mkdir -p "$root$inside/tests/package" "$root$inside/scripts"
cp "$deb" "$(dirname "$deb")"/*-dbgsym_*.ddeb "$root$inside/"
cp "$here/deb-rules.sh" "$here/installed-deb.sh" "$root$inside/tests/package/"
cp "$here/../../scripts/lib.sh" "$root$inside/scripts/"
in_root_deb=$inside/$(basename "$deb")

ut_debian13_run "$root" "$inside/tests/package/deb-rules.sh" "$in_root_deb" "$inside/rules" "$id" 9>&-

plan=$(ut_debian13_run "$root" apt-get install -s "$in_root_deb" 9>&-) ||
  { echo "$plan"; fail "apt on Debian 13 would not install $(basename "$deb")"; }
IFS=, read -ra groups <<<"$(dpkg-deb -f "$deb" Recommends)"
for group in "${groups[@]}"; do
  first=$(tr '|' '\n' <<<"$group" | tr -d ' ' | head -n 1)
  grep -q "^Inst $first " <<<"$plan" || ut_debian13_run "$root" dpkg -s "$first" >/dev/null 2>&1 ||
    fail "apt on Debian 13 would not install $first, first in the recommended$group"
done

ut_debian13_run "$root" "$inside/tests/package/installed-deb.sh" "$in_root_deb" "$inside/installed" "$id" "$program" 9>&-
echo "on Debian 13: $(grep -c '^Inst ' <<<"$plan") packages with what the .deb recommends; the .deb is clean and its program starts"
