#!/usr/bin/env bash
# udisks-lab.sh BUILD_DIR WORK_DIR: the installed Linux program copies onto a
# stick as a person would (copy_as_a_person.py over the accessibility bus) and
# ejects it, against a real UDisks2: in private mount, network and process
# namespaces, a system bus of their own (dbus-daemon --system), polkitd,
# systemd-udevd whose only rule reads the file system of the lab's loop
# devices, and udisksd; the stick is an ext4 image on a loop device, set up
# and mounted under /media through UDisks2 as a desktop mounts a stick (in
# one case mounted at a second folder by hand as well, in another holding
# the program, which runs from it). Then the same without UDisks2 and
# without any bus, where root unmounts the stick itself. Each case checks the box that ends the copy, the drive list
# after it, the mount table, and the update read back from a fresh mount.
# Everything started here ends with the process namespace. Needs root; exits 77 (skipped) without it or without a tool
# unless UT_REQUIRE_MEDIA is set.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() {
  [ "${UT_REQUIRE_MEDIA:-}" = 1 ] && fail "$1"
  echo "$1: skipped"; exit 77
}

udisksd=/usr/libexec/udisks2/udisksd
polkitd=/usr/lib/polkit-1/polkitd
udevd=/lib/systemd/systemd-udevd

if [ "${1:-}" != --inside ]; then
  build=$1 work=$2
  [ "$(id -u)" = 0 ] || skip "the lab needs root"
  for tool in "$udisksd" "$polkitd" "$udevd" /usr/libexec/at-spi-bus-launcher; do
    [ -x "$tool" ] || skip "no $tool"
  done
  for tool in dbus-daemon dbus-run-session udisksctl Xvfb mkfs.ext4 setpriv unshare; do
    command -v "$tool" >/dev/null || skip "no $tool"
  done
  # The lab's folder holds all that the lab reads once it is inside its
  # namespaces, open to the user who is not root.
  rm -rf "$work" && mkdir -p "$work/tests/eject" "$work/tests/support" && work=$(realpath "$work")
  cmake --install "$build" --prefix "$work/installed" >/dev/null
  cp "$here/copy_as_a_person.py" "$work/tests/eject/"
  cp "$here/../support/atspi_windows.py" "$work/tests/support/"
  chmod -R a+rX "$work"
  exec unshare --mount --net --pid --fork --mount-proc --propagation private \
    "${BASH_SOURCE[0]}" --inside "$work"
fi

images=0
completed="Copying was completed."
advice=" Use the system's Eject or Safely Remove before you pull it out."
nobody=65534

# What the services write goes to memory file systems of this namespace; the
# rules that udevd reads are one line that runs blkid on the lab's loop
# devices alone.
mount -t tmpfs ut-lab-run /run
# The lab's folder, wherever it lies (below /tmp, which the lab hides, or
# below a folder closed to the user who is not root), is bound at a place of
# the lab's own.
install -d -m 755 /run/ut-lab/work
mount --bind "$2" /run/ut-lab/work
work=/run/ut-lab/work
update=$work/installed/PROG
# A /tmp of its own: X's lock files there hold process ids of this
# namespace, which an X server outside would take for stale ones.
mount -t tmpfs ut-lab-tmp /tmp
mount -t tmpfs ut-lab-media /media
mkdir -p /var/lib/udisks2 && mount -t tmpfs ut-lab-udisks /var/lib/udisks2
for rules in /usr/lib/udev/rules.d /etc/udev/rules.d; do
  mkdir -p "$rules" && mount -t tmpfs ut-lab-rules "$rules"
done
echo "SUBSYSTEM==\"block\", KERNEL==\"loop*\", ATTR{loop/backing_file}==\"$work/stick-*.img\", IMPORT{builtin}=\"blkid\"" \
  >/usr/lib/udev/rules.d/60-ut-lab.rules
mkdir -p /run/dbus /run/udev

# -noreset: the server stays as it is when its last client goes, so a reset
# between two cases can never turn away the next case's program.
exec 8>"$work/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp -ac -noreset >"$work/xvfb.log" 2>&1 &
exec 8>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# A system bus on which UDisks2 is not to be had: its activation file hidden.
start_bus() {
  echo "-- a system bus"
  mount -t tmpfs ut-lab-services /usr/share/dbus-1/system-services
  dbus-daemon --system --fork
}

start_udisks() {
  echo "-- polkitd, systemd-udevd and udisksd on it"
  "$polkitd" --no-debug >"$work/polkitd.log" 2>&1 &
  "$udevd" --daemon
  "$udisksd" >"$work/udisksd.log" 2>&1 &
  udisksd_pid=$!
  # Ready once its manager answers: udisksctl status answers before that, and
  # a loop-setup asked of it then fails.
  for _ in $(seq 100); do
    dbus-send --system --print-reply --dest=org.freedesktop.UDisks2 \
      /org/freedesktop/UDisks2/Manager org.freedesktop.DBus.Properties.Get \
      string:org.freedesktop.UDisks2.Manager string:Version >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "udisksd did not answer"
}

# Loop devices outlive the namespaces: each of the lab's is let go at the end.
release_loop_devices() {
  local file device
  for file in "$work"/stick-*.img; do
    for device in $(losetup -n -O NAME -j "$file" 2>/dev/null); do losetup -d "$device"; done
  done
}
trap release_loop_devices EXIT

# A fresh stick image of its own for each case, $image, of 16 MiB or the size given.
new_image() {
  image=$work/stick-$((images += 1)).img
  truncate -s "${1:-16M}" "$image"
  mkfs.ext4 -q -F -L UTLAB "$image"
}

# Sets $device to the image's loop device and $stick to its mount point,
# both through UDisks2.
mount_with_udisks() {
  device=$(udisksctl loop-setup -f "$image" --no-user-interaction | sed -n 's/.* as \(.*\)\.$/\1/p')
  [ -n "$device" ] || fail "udisksctl set up no loop device"
  udevadm settle
  stick=$(udisksctl mount -b "$device" --no-user-interaction | sed -n 's/^Mounted .* at \(.*\)$/\1/p')
  stick=${stick%.}
  [ -d "$stick" ] || fail "udisksctl mounted nothing"
  echo "\$ udisksctl mount -b $device   -> $stick"
}

mounted() { awk -v at="$1" '$5 == at { found = 1 } END { exit !found }' /proc/self/mountinfo; }

# copy_as USER [FOLDER]: the installed program, in a folder of its own owned
# by USER ($work/program-USER, or FOLDER), started by USER on a D-Bus session
# of its own; prints the box it ended with.
copy_as() {
  local user=$1 folder=${2:-$work/program-$1}
  rm -rf "$folder" && cp -a "$work/installed" "$folder" && chown -R "$user" "$folder"
  rm -f "$work/box.txt" "$work/box.txt.drives" "$work/box.txt.progress"
  if [ "$user" = 0 ]; then
    dbus-run-session -- /usr/bin/python3 "$work/tests/eject/copy_as_a_person.py" "$folder/542UpdateTool" \
      "$work/box.txt" >"$work/session.log" 2>&1
  else
    local home=$work/home-$user
    mkdir -p "$home" && chown "$user" "$home" && chmod 700 "$home"
    touch "$work/box.txt" "$work/box.txt.drives" "$work/box.txt.progress"
    chown "$user" "$work/box.txt" "$work/box.txt.drives" "$work/box.txt.progress"
    setpriv --reuid="$user" --regid="$user" --clear-groups -- \
      env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home" \
      dbus-run-session -- /usr/bin/python3 "$work/tests/eject/copy_as_a_person.py" "$folder/542UpdateTool" \
      "$work/box.txt" >"$work/session.log" 2>&1
  fi || { cat "$work/session.log" "$work/xvfb.log" >&2; fail "the copy as user $user did not end in a box"; }
  cat "$work/box.txt"
}

expect_box() {
  local seen=$1 expected="[Confirm] $completed"$'\n'"$2"
  printf '%s\n' "$seen"
  [ "$seen" = "$expected" ] || fail "the box reads \"$seen\", not \"$expected\""
  echo "   before it, the progress dialog was seen at its full bar for $(cat "$work/box.txt.progress") s"
}

# The drive list after the box: the stick listed while it is mounted, and
# gone from the list once it was ejected.
expect_listed() {
  local entries
  entries=$(cat "$work/box.txt.drives")
  if [ "$1" = yes ]; then
    [[ "$entries" == "$stick/ "* ]] || fail "the list shows \"$entries\", not $stick/"
  else
    [ -z "$entries" ] || fail "the list still shows \"$entries\""
  fi
  echo "   the drive list then shows: ${entries:-nothing}"
}

# The update on the stick, read from wherever it is mounted now.
expect_update_on() {
  local name
  for name in $(cd "$update" && find . -type f); do
    cmp -s "$update/$name" "$1/$name" || fail "$name on the stick differs from the update's"
  done
  echo "   the update reads back whole from $1"
}

case_ejected() {
  echo "== UDisks2, root: the stick is unmounted and can be pulled out"
  new_image && mount_with_udisks
  expect_box "$(copy_as 0)" "The USB flash drive can now be removed."
  expect_listed no
  mounted "$stick" && fail "$stick is still mounted"
  grep -q "Unmounted $device on behalf of uid 0" "$work/udisksd.log" ||
    fail "UDisks2 did not unmount $device"
  echo "   $stick is no longer in the mount table; udisksd: $(grep -o "Unmounted $device.*" "$work/udisksd.log")"
  mount_with_udisks
  expect_update_on "$stick"
  udisksctl unmount -b "$(findmnt -n -o SOURCE "$stick")" --no-user-interaction >/dev/null
}

case_busy() {
  echo "== UDisks2, root, a file held open on the stick by another program"
  new_image && mount_with_udisks
  exec 9>"$stick/held-open.txt"
  expect_box "$(copy_as 0)" "It could not be ejected: it is in use by another program.$advice"
  expect_listed yes
  exec 9>&-
  mounted "$stick" || fail "$stick was unmounted while a file was open on it"
  echo "   $stick is still mounted"
  expect_update_on "$stick"
  udisksctl unmount -b "$(findmnt -n -o SOURCE "$stick")" --no-user-interaction >/dev/null
}

# The same device mounted a second time at another folder, by hand: the
# stick is in use there, and neither of its mounts is taken away.
case_mounted_twice() {
  echo "== UDisks2, root, the stick mounted at a second folder as well"
  new_image && mount_with_udisks
  local again=/media/ut-lab-again
  mkdir -p "$again" && mount "$device" "$again"
  echo "\$ mount $device $again"
  expect_box "$(copy_as 0)" "It could not be ejected: it is in use by another program.$advice"
  mounted "$stick" && mounted "$again" || fail "a mount of the stick was taken away"
  echo "   $stick and $again are still mounted"
  expect_update_on "$again"
  umount "$again"
  udisksctl unmount -b "$device" --no-user-interaction >/dev/null
}

# The program unpacked onto the stick it prepares and run from there: its
# own executable holds the stick, and the box says to close it first.
case_from_stick() {
  echo "== UDisks2, root, the program run from the stick itself"
  new_image 96M && mount_with_udisks
  expect_box "$(copy_as 0 "$stick/program")" "It could not be ejected: it is in use by another program. The program runs from the USB flash drive itself: close the program, then use the system's Eject or Safely Remove before you pull the drive out."
  expect_listed yes
  mounted "$stick" || fail "$stick was unmounted under the program"
  echo "   $stick is still mounted"
  expect_update_on "$stick"
  udisksctl unmount -b "$device" --no-user-interaction >/dev/null
}

case_refused() {
  echo "== UDisks2, a user who is not root, on the mount that root made"
  new_image && mount_with_udisks
  # UDisks2 keeps /media/root to root; the user is let in to root's stick.
  chmod 755 "$(dirname "$stick")" && chmod 777 "$stick"
  expect_box "$(copy_as $nobody)" "It could not be ejected: this user may not eject it.$advice"
  expect_listed yes
  mounted "$stick" || fail "$stick was unmounted for a user who may not"
  echo "   $stick is still mounted"
  expect_update_on "$stick"
  udisksctl unmount -b "$(findmnt -n -o SOURCE "$stick")" --no-user-interaction >/dev/null
}

# UDisks2 stopped (SIGSTOP) as a stick that hangs would hold it: the program
# waits a minute at most, with its progress dialog up at the full bar, and
# says that the stick could not be ejected; the window answers meanwhile
# (the accessibility bus reads it all along).
case_hung() {
  echo "== UDisks2 does not answer"
  new_image && mount_with_udisks
  kill -STOP "$udisksd_pid"
  local seen full
  seen=$(copy_as 0)
  kill -CONT "$udisksd_pid"
  full=$(cat "$work/box.txt.progress")
  expect_box "$seen" "It could not be ejected: it is in use by another program.$advice"
  [ "${full%.*}" -ge 50 ] || fail "the progress dialog was seen at its full bar for $full s only"
  expect_listed yes
  expect_update_on "$stick"
  udisksctl unmount -b "$device" --no-user-interaction >/dev/null
}

# case_without_udisks WHAT USER EXPECTED: a stick that root mounted itself,
# copied to by USER where UDisks2 is not to be had.
case_without_udisks() {
  local user=$2 expected=$3
  echo "== $1, user $user"
  new_image
  stick=/media/ut-lab
  mkdir -p "$stick" && mount -o loop "$image" "$stick" && chmod 777 "$stick"
  expect_box "$(copy_as "$user")" "$expected"
  if [ "$user" = 0 ]; then
    expect_listed no
    mounted "$stick" && fail "$stick is still mounted"
    echo "   $stick is no longer in the mount table"
    mount -o loop "$image" "$stick"
  else
    expect_listed yes
    mounted "$stick" || fail "$stick was unmounted for a user who may not"
    echo "   $stick is still mounted"
  fi
  expect_update_on "$stick"
  umount "$stick"
}

if [ -z "${UT_LAB_CASES:-}" ]; then
  case_without_udisks "no system bus" 0 "The USB flash drive can now be removed."
  case_without_udisks "no system bus" $nobody \
    "It could not be ejected: this system offers no way to eject it here.$advice"
fi
start_bus
[ -z "${UT_LAB_CASES:-}" ] &&
  case_without_udisks "a system bus without UDisks2" 0 "The USB flash drive can now be removed."
start_udisks
for c in ${UT_LAB_CASES:-ejected busy mounted_twice from_stick refused hung}; do "case_$c"; done
echo "every case as expected"
