#pragma once
// What a copy run can know before it changes anything on the stick: every
// listed source opens as a regular file of a known size, the stick takes a
// file at every listed name, and the whole update fits. A run that cannot
// succeed so ends before the stick's earlier update loses its mark.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Destination.h"
#include "update/ResultCodes.h"
#include "update/UpdateManifest.h"

// What the copy of one listed file takes from the volume, and what emptying
// the file it replaces gives back first.
struct FileNeed {
    std::uint64_t bytes = 0;       // the source's size
    std::uint64_t freedBytes = 0;  // the replaced file's, when no other name keeps it
    bool takesEntry = false;       // a new file entry: its name is free, or taken afresh
};

// The first file, in copy order, that the volume's room cannot hold once the
// files before it are written; -1 when all fit. A file takes its size
// rounded up to whole allocation units, and a file entry where it needs one
// and the volume counts them.
int FirstFileThatDoesNotFit(const std::vector<FileNeed>& needs,
                            const platform::Destination::Room& room);

// Where the check of the whole update failed.
struct UpdateCheck {
    CopyResult result;  // CR_OK, CR_SRC_OPEN, CR_BAD_RECORD, CR_DST_OPEN or CR_DISK_FULL
    int slot;           // the list's slot of the file it names
};

// Checks slots 0 to total - 1 of list (slot 0 the manifest, whose copy
// replaces the stick's verup.inf) against the held destination: a source
// that does not open as a regular file gives CR_SRC_OPEN, two names that a
// FAT stick takes for one but that are two files in the update folder
// CR_BAD_RECORD naming the manifest (a manifest the run cannot take), a name
// where the copy could make no file or could not write it (Destination::Look)
// CR_DST_OPEN, in list order; then a volume mounted read-only CR_DST_OPEN
// naming the manifest, and an update that does not fit CR_DISK_FULL naming
// the first file that would not. Changes nothing.
UpdateCheck CheckUpdate(const std::wstring& updateFolder, const FileList& list, int total,
                        const platform::Destination& destination);
