#!/usr/bin/env bash
# on-stick.sh COMMAND ARGUMENTS...: runs COMMAND ARGUMENTS... /media/STICK in a
# private mount namespace with a tmpfs over /media and a scratch tmpfs
# (UT_BENCH_STICK_SIZE, 64m unless set) mounted at /media/STICK, a removable
# volume's root as the copy job takes one; the machine's mount table stays
# untouched. Needs root.
set -euo pipefail
if [ -z "${UT_BENCH_PRIVATE_MOUNTS:-}" ]; then
  UT_BENCH_PRIVATE_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi
mount -t tmpfs ut-bench-media /media
mkdir /media/STICK
mount -t tmpfs -o "size=${UT_BENCH_STICK_SIZE:-64m}" ut-bench-stick /media/STICK
"$@" /media/STICK
