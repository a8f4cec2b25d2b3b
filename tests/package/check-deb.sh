#!/usr/bin/env bash
# check-deb.sh CPACK BUILD_DIR WORK_DIR DESKTOP_ID: makes the build's .deb and
# checks it the way Debian and the desktops read it: lintian finds no error
# and no warning; the package depends on and recommends what the program
# needs beyond its linked libraries; the desktop entry and the AppStream
# metadata are valid and carry the same id; every program on the PATH has a
# manual page that man -k lists. Needs no root.
set -euo pipefail
cpack=$1 build=$2 work=$3 id=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack made no .deb"; }
deb=$(ls "$work"/*.deb)

if ! lintian --pedantic --info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"; fail "lintian finds errors or warnings in $deb"
fi

# Qt draws the program's icon, an SVG, through a plugin that no linked library
# names; Instructions opens the PDFs through xdg-open with a PDF viewer.
dpkg-deb -f "$deb" Depends | grep -qw libqt6svg6 ||
  fail "the .deb does not depend on libqt6svg6, which draws the program's icon"
recommends=$(dpkg-deb -f "$deb" Recommends)
for needed in xdg-utils pdf-viewer udisks2; do
  [[ ", $recommends," == *", $needed,"* ]] || fail "the .deb does not recommend $needed: Recommends: $recommends"
done

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
entry=$tree/usr/share/applications/$id.desktop
metainfo=$tree/usr/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry /usr/share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no AppStream metadata /usr/share/metainfo/$id.metainfo.xml"

found=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$found" ] || fail "desktop-file-validate on $id.desktop: $found"
for key in Name GenericName Comment; do
  for language in fr de es nl; do
    grep -q "^$key\[$language\]=." "$entry" || fail "the desktop entry has no $key[$language]"
  done
done
grep -q '^Keywords=.' "$entry" || fail "the desktop entry has no Keywords"

# The id names the reserved domain .example, which AppStream does not know
# as a top-level domain: it notes that the id may not be reverse DNS.
found=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1 |
  grep -E '^[EWIP]: ' | grep -v ": cid-maybe-not-rdns $id\$" || true)
[ -z "$found" ] || fail "appstreamcli validate on $id.metainfo.xml: $found"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream metadata does not launch $id.desktop"

# Manual pages are indexed the way man-db indexes an installed system.
manuals=$work/man
cp -r "$tree/usr/share/man" "$manuals"
mandb -q "$manuals"
for program in "$tree"/usr/bin/*; do
  name=$(basename "$program")
  grep -q "<binary>$name</binary>" "$metainfo" || fail "the AppStream metadata does not name /usr/bin/$name"
  MANPATH=$manuals man -k "^$name\$" 2>/dev/null | grep -q "^$name (1) " ||
    fail "man -k does not list $name"
done
echo "the .deb is lintian-clean, its desktop entry, AppStream metadata and manual pages valid"
