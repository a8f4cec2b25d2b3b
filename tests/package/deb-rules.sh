#!/usr/bin/env bash
# deb-rules.sh DEB WORK_DIR DESKTOP_ID: checks the .deb DEB the way Debian
# and the desktops read it, with this system's tools (run on Debian 12 and in
# a Debian 13 root): lintian finds no tag but the overridden ones; the package
# depends on and recommends what the program needs beyond its linked
# libraries, each alternative that apt would pick first a real package; its
# -dbgsym package holds the debug information of its stripped programs; the
# desktop entry and the AppStream metadata are valid and carry the same id;
# every program on the PATH has a manual page that man -k lists, and no
# path in a manual page breaks with a hyphen. Needs no root.
set -euo pipefail
deb=$1 work=$2 id=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

# The .deb and the -dbgsym package beside it, read together as the packages
# of one build (so that lintian can tell where the -dbgsym package's
# documentation link points): every tag shown, of every level.
ddeb=$(ls "$(dirname "$deb")"/*-dbgsym_*.ddeb 2>/dev/null) || fail "no -dbgsym package beside $deb"
if ! lintian --display-info --pedantic --display-experimental --info \
  --fail-on error,warning,info,pedantic,experimental "$deb" "$ddeb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"; fail "$(lintian --version) finds tags in $deb or $ddeb"
fi

# Qt draws the program's icon, an SVG, through a plugin that no linked library
# names; Instructions opens the PDFs through xdg-open with a PDF viewer; on
# Wayland the windows need Qt's Wayland plugin.
dpkg-deb -f "$deb" Depends | grep -qw libqt6svg6 ||
  fail "the .deb does not depend on libqt6svg6, which draws the program's icon"
recommends=$(dpkg-deb -f "$deb" Recommends)
for needed in xdg-utils pdf-viewer qt6-wayland udisks2; do
  tr ',|' '\n\n' <<<"$recommends" | tr -d ' ' | grep -qx "$needed" ||
    fail "the .deb does not recommend $needed: Recommends: $recommends"
done
# apt installs the first alternative of a group, which must be a real
# package (Debian Policy 7.5): the one that provides what the group names
# last, where that is a virtual package.
IFS=, read -ra groups <<<"$recommends"
for group in "${groups[@]}"; do
  alternatives=$(tr '|' '\n' <<<"$group" | tr -d ' ')
  first=$(head -n 1 <<<"$alternatives") last=$(tail -n 1 <<<"$alternatives")
  [ -n "$(apt-cache show --no-all-versions "$first" 2>/dev/null)" ] ||
    fail "Recommends names $first first, which is no package here"
  if [ "$first" != "$last" ] && [ -z "$(apt-cache show --no-all-versions "$last" 2>/dev/null)" ]; then
    apt-cache show --no-all-versions "$first" | grep -q "^Provides:.*\b$last\b" ||
      fail "$first, first before $last in Recommends, does not provide $last"
  fi
done

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
entry=$tree/usr/share/applications/$id.desktop
metainfo=$tree/usr/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry /usr/share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no AppStream metadata /usr/share/metainfo/$id.metainfo.xml"

# Each program in the .deb is stripped; the -dbgsym package holds its debug
# information under the build id it carries, where debuggers look for it.
dpkg-deb -x "$ddeb" "$work/dbgsym"
programs=0
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  programs=$((programs + 1))
  name=${file#"$tree"}
  build_id=$(readelf -n "$file" | sed -n 's/^ *Build ID: //p')
  [ -n "$build_id" ] || fail "$name carries no build id"
  ! readelf -S "$file" | grep -q '\.debug_info' || fail "$name is not stripped of its debug information"
  debug=$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  [ -f "$debug" ] && readelf -S "$debug" | grep -q '\.debug_info' ||
    fail "the -dbgsym package holds no debug information for $name (build id $build_id)"
done < <(find "$tree" -type f -perm -u+x -print0)
[ "$programs" -ge 2 ] || fail "$programs programs in the .deb"
[ "$(dpkg-deb -f "$ddeb" Depends)" = "$(dpkg-deb -f "$deb" Package) (= $(dpkg-deb -f "$deb" Version))" ] ||
  fail "the -dbgsym package depends on $(dpkg-deb -f "$ddeb" Depends), not its own .deb"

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
# AppStream before 1.0 (Debian 12) does not know the <developer> element
# that 1.0 asks for, and notes it as an unknown one.
accepted=": cid-maybe-not-rdns $id\$"
appstreamcli --version | grep -q 'version: 0\.' && accepted+="|: unknown-tag developer\$"
found=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1 |
  grep -E '^[EWIP]: ' | grep -Ev "$accepted" || true)
[ -z "$found" ] || fail "$(appstreamcli --version) validate on $id.metainfo.xml: $found"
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
# A path or a variable in a manual page is never broken with a hyphen, at
# the usual terminal widths around 80 (groff hyphenates long words; man
# shows its hyphen as U+2010 in a UTF-8 locale, as - else).
for page in "$tree"/usr/share/man/man1/*.1.gz; do
  for width in $(seq 60 100); do
    broken=$(LANG=C.UTF-8 MANWIDTH=$width man -l "$page" 2>/dev/null | grep -E -- '[/$][^ ]*[[:alnum:]](-|‐)$' || true)
    [ -z "$broken" ] || fail "$(basename "$page") at width $width breaks a path with a hyphen: $broken"
  done
done
echo "$(lintian --version) and $(appstreamcli --version): the .deb is lintian-clean, its desktop entry, AppStream metadata and manual pages valid"
