#!/usr/bin/env bash
# no-registry-host.sh ROOT: no file tracked in the checkout ROOT names a host
# of this machine's apt sources; the project takes its mirrors from the
# machine it runs on. Exits 77 (skipped) where ROOT is not a git checkout.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/apt-sources.sh"
root=$1
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || { echo "$root is no git checkout: skipped"; exit 77; }
hosts=$(ut_apt_hosts)
[ -n "$hosts" ] || { echo "the apt sources name no host"; exit 0; }
found=$(git -C "$root" grep -n -i -F -I -f <(printf '%s\n' "$hosts") || true)
[ -z "$found" ] || { printf '%s\n' "$found"; echo "FAIL: tracked files name a host of the apt sources" >&2; exit 1; }
echo "no tracked file names $(paste -sd " " <<<"$hosts")"
