#!/usr/bin/env bash
# apt-sources-read.sh: scripts/apt-sources.sh reads apt's sources as apt
# does: one-line entries with their options and comments, deb822 stanzas
# with fields over several lines, "Enabled: no", and only the files that apt
# reads; the mirror is the first "deb" source of the release asked for, and
# each host comes once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/apt-sources.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
etc=$(mktemp -d)
trap 'rm -rf "$etc"' EXIT
mkdir "$etc/sources.list.d"
cat >"$etc/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb-src http://sources.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/a.gpg] http://user@one.example:8080/debian bookworm main # a comment
LIST
cat >"$etc/sources.list.d/more.sources" <<'SOURCES'
Types: deb
URIs: https://two.example/debian
 http://three.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBF

Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: trixie
SOURCES
echo "deb http://disabled.example/debian trixie main" >"$etc/sources.list.d/old.list.disabled"
export UT_APT_SOURCES_DIR=$etc

expected="deb-src http://sources.example/debian bookworm
deb http://user@one.example:8080/debian bookworm
deb https://two.example/debian bookworm
deb https://two.example/debian bookworm-updates
deb http://three.example/debian bookworm
deb http://three.example/debian bookworm-updates"
[ "$(ut_apt_sources)" = "$expected" ] || fail "the sources read as:
$(ut_apt_sources)"
[ "$(ut_apt_mirror bookworm)" = http://user@one.example:8080/debian ] ||
  fail "the mirror of bookworm reads as $(ut_apt_mirror bookworm)"
[ -z "$(ut_apt_mirror trixie)" ] || fail "a disabled source gives the mirror of trixie: $(ut_apt_mirror trixie)"
[ "$(ut_apt_hosts | paste -sd ' ')" = "one.example sources.example three.example two.example" ] ||
  fail "the hosts read as $(ut_apt_hosts | paste -sd ' ')"
echo "apt's sources read in both forms"
