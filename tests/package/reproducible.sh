#!/usr/bin/env bash
# reproducible.sh SOURCE_DIR WORK_DIR: the release packages built twice from
# the same sources, copied to two folders of other names and at other times,
# without SOURCE_DATE_EPOCH, the second time in another time zone and with
# umask 077: the 32- and 64-bit ZIPs, the .tar.gz, the .deb and its -dbgsym
# package, and their SHA-256 sums, come out the same byte for byte.
set -euo pipefail
source_dir=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

# build COPY: the work tree's files (tracked and new, not ignored) copied to
# WORK_DIR/COPY, each release preset built there without tests and packed
# into WORK_DIR/COPY-packages.
build() {
  local copy=$work/$1 preset
  mkdir -p "$copy" "$work/$1-packages"
  (cd "$source_dir" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$copy")
  for preset in linux-release windows-x86 windows-x64; do
    (
      cd "$copy"
      cmake --preset "$preset" -DUT_BUILD_TESTS=OFF -DUT_BUILD_PACKAGE_TESTS=OFF >"$work/$1-$preset.log" 2>&1 &&
        cmake --build --preset "$preset" >>"$work/$1-$preset.log" 2>&1 &&
        cpack --config "build/$preset/CPackConfig.cmake" -B "$work/$1-packages" >>"$work/$1-$preset.log" 2>&1
    ) || { tail -n 30 "$work/$1-$preset.log"; fail "$preset did not build and pack in $copy"; }
  done
  rm -rf "$work/$1-packages/_CPack_Packages"
}
unset SOURCE_DATE_EPOCH
build first
sleep 1
(
  umask 077
  TZ=Pacific/Kiritimati build second-copy-elsewhere
)

packages=$(cd "$work/first-packages" && ls)
[ "$packages" = "$(cd "$work/second-copy-elsewhere-packages" && ls)" ] ||
  fail "the two builds made other packages: $(ls "$work"/*-packages)"
for kind in .zip .tar.gz .deb .ddeb; do
  grep -q -- "$kind\$" <<<"$packages" || fail "no $kind package among: $packages"
done
different=
for package in $packages; do
  cmp -s "$work/first-packages/$package" "$work/second-copy-elsewhere-packages/$package" ||
    different+=" $package"
done
[ -z "$different" ] || fail "built twice, these differ:$different"
echo "built twice in two folders, the same bytes:" $packages
