# Sourced by the checks that run Debian 13's own tools: a minimal Debian 13
# root, made once with debootstrap from the mirror that the machine's apt
# sources name and kept where the caller says (the build folder), so that
# later runs only bring it up to date. Commands run in it inside a private
# mount namespace, with /proc, /dev and a /tmp of their own, so that nothing
# mounted outlives them. Needs root.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/apt-sources.sh"
# What the checks use in the root: Debian 13's lintian, AppStream and desktop tools,
# and an X server to start the installed program on.
UT_DEBIAN13_TOOLS=(lintian appstream desktop-file-utils man-db file xvfb xauth xdotool)

# ut_debian13_run ROOT COMMAND...: COMMAND in ROOT, as root, with a plain
# environment.
ut_debian13_run() {
  local root=$1
  shift
  unshare -m --propagation private sh -ec '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive "$@"' sh "$root" "$@"
}

# ut_debian13_root ROOT: makes ROOT unless a finished one is there, then
# installs the tools (apt-get does nothing when they are there already).
# A root that debootstrap left half made is made again.
ut_debian13_root() {
  local root=$1 started mirror
  if [ ! -f "$root/.made" ]; then
    # The mirror is the one that this machine's apt sources name for its own
    # release, unless UT_DEBIAN13_MIRROR names another.
    mirror=${UT_DEBIAN13_MIRROR:-$(ut_apt_mirror)}
    [ -n "$mirror" ] || {
      echo "the apt sources in /etc/apt name no mirror of this machine's release to make a Debian 13 root from; UT_DEBIAN13_MIRROR may name one" >&2
      return 1
    }
    rm -rf "$root"
    mkdir -p "$root"
    started=$(date +%s)
    echo "making a Debian 13 root in $root with debootstrap"
    # debootstrap leaves the root half made where its path holds a space:
    # it makes the root at a path of its own, bound onto ROOT.
    unshare -m --propagation private sh -ec '
      mount -t tmpfs ut-debian13 /media
      mkdir /media/debian13-root
      mount --bind "$1" /media/debian13-root
      exec debootstrap --variant=minbase trixie /media/debian13-root "$2"' \
      sh "$root" "$mirror" >"$root.log" 2>&1 ||
      { tail -n 20 "$root.log"; echo "debootstrap failed" >&2; return 1; }
    echo "made in $(($(date +%s) - started)) s"
    touch "$root/.made"
  fi
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  ut_debian13_run "$root" sh -ec 'apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends "$@" >/dev/null' sh "${UT_DEBIAN13_TOOLS[@]}"
}
