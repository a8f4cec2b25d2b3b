#pragma once
// The destination of a copy run: the root folder of the volume the user
// chose, opened once and held for the whole run. Every file of the run is
// made, read back, renamed and removed beneath that open folder: never
// through a link, never on another volume, and never in whatever the root's
// path names once the medium has gone (a bare mount-point folder on the
// system disk, say).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileError.h"
#include "platform/SystemFile.h"

namespace platform {

// What a held root was, kept once its handle is closed: the volume to find
// again (to eject it), and what tells whether the root's path still reaches it.
struct HeldVolume {
    std::wstring root;         // as given to Destination::Hold; empty: nothing was held
    std::uint64_t device = 0;  // Linux: the folder's device number; Windows: its volume's serial
    std::uint64_t node = 0;    // the folder's inode or file index
    std::uint64_t mount = 0;   // Linux: the id of the mount it was reached through
};

// True while the root's path, opened afresh, reaches the folder that was held,
// on the same volume (and on Linux through the same mount).
bool StillReachable(const HeldVolume& volume);

class Destination {
public:
    Destination();
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    // Opens the root folder and holds it; false when it cannot be reached. On
    // Linux the root must be the mount point of a removable volume mounted
    // there now (the rule of DriveReady, applied here again: a stick pulled
    // since leaves a bare folder at its path), the folder held must be that
    // volume's, and its file system must answer.
    bool Hold(const std::wstring& root);
    // True while the root's path, opened afresh, still names the held folder
    // and its volume is still mounted and answering.
    bool StillHeld() const;

    // The held volume's free room: whole allocation units (a file takes its
    // size rounded up to them), and the free file entries where the file
    // system counts them (else kUncounted); none at all on a volume mounted
    // read-only (a write-protected stick).
    struct Room {
        static constexpr std::uint64_t kUncounted = ~std::uint64_t{0};
        std::uint64_t unitBytes = 0;
        std::uint64_t freeUnits = 0;
        std::uint64_t freeEntries = kUncounted;
        bool readOnly = false;
    };
    bool FreeRoom(Room& room) const;

    // Names below are relative to the root, folder parts joined by '\'.
    // What stands at a name, as a copy run would meet it.
    struct Entry {
        enum class Kind {
            Free,         // nothing, in a folder of the held volume
            RegularFile,  // a regular file of the held volume
            Other,        // a link, a folder, a device, another volume, no such folder
        };
        Kind kind = Kind::Other;
        // A regular file: the bytes it takes on the volume, and whether other
        // names keep it (hard links), so that replacing it frees nothing.
        std::uint64_t allocatedBytes = 0;
        bool linkedElsewhere = false;
    };
    Entry Look(const std::wstring& name) const;

    // Removes the regular file of that name; true also when the name is free.
    // False, and nothing removed, when anything else stands there (a link, a
    // folder, a device) or the file lies on another volume.
    bool RemoveFile(const std::wstring& name) const;
    // Gives the regular file from the name to, replacing a regular file of
    // that name; false, and nothing changed, otherwise.
    bool RenameFile(const std::wstring& from, const std::wstring& to) const;
    // What was made, renamed or removed in the folder that holds the name (the
    // root for a name without folder parts) reaches the medium; false when
    // the medium did not take it.
    bool FlushFolderOf(const std::wstring& name) const;
    // The volume held now; its root is empty while nothing is held.
    HeldVolume Volume() const;

private:
    // Opening files beneath the root is the file layer's: File and MediumFile
    // are its one client.
    friend class File;
    friend class MediumFile;

    // How a file beneath the root is opened, always with no sharing. Write:
    // created, or an existing regular file emptied (one that other names
    // keep, hard links, is removed and made afresh, so that they keep their
    // bytes). WriteNew: created; the name must be free. ReadFromMedium: an
    // existing file whose reads come from the medium, past the system's
    // caches, in whole blocks of system_file::kMediumAlignment.
    enum class Access { Write, WriteNew, ReadFromMedium };

    // The file of that name beneath the held root, never reached through a
    // link and never on another volume; only a regular file, and an existing
    // one is emptied only once it has been found to be one. kNoHandle
    // otherwise, at once for a FIFO or a device; failure then says why
    // (DiskFull when the volume had no room for another file).
    system_file::Handle OpenBeneath(const std::wstring& name, Access access,
                                    FileErrorCause& failure) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
