#pragma once
// The copy job's peer under Windows: a plain Win32 copier, written straight on
// the system's calls, that does the job's work with the job's checks and
// nothing else (no worker thread, no posts, no file layer).
//
// The work: the manifest and every file it names, copied from the update
// folder into the drive's root in the job's cleared 512-byte steps (read and
// written in 1 MiB blocks, as the job's file layer does), each flushed and
// the root folder after it, as after the earlier manifest's removal; then
// every copy read back past the cache (unbuffered, aligned blocks) and
// compared with its source; then the manifest's copy renamed into place and
// the root flushed.
//
// The checks, each at the job's moments and in the cheapest form found that
// still refuses what the job's refuses:
// - the root is opened once and every file relative to that handle, the last
//   name part never through a reparse point;
// - before the first change: every source opens with a known size, every name
//   is free or a regular file of the held volume (what it gives back counted
//   unless other names keep it), the volume takes writes and the whole update
//   fits its free allocation units;
// - before the first change, before each file, before the read-back and after
//   the commit, the root's path opened afresh must name the held folder (its
//   file index) on the held volume (its serial number: another stick behind
//   the same letter);
// - every handle opened beneath the root must be a regular disk file (or, for
//   a folder part, a folder) that is no reparse point and lies on the held
//   volume: its device path begins with the held root's;
// - a name is created only once it is known to be free, and emptied only once
//   it is known to be a regular file of the held volume.
#include <string>
#include <vector>

namespace bench {

// Copies; false when any step or check fails (nothing to measure then).
bool CopyLikeTheJob(const std::wstring& updateFolder, const std::wstring& root,
                    const std::vector<std::wstring>& names);

}  // namespace bench
