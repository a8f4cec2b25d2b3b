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

    // Opens the root folder and holds it; false when it cannot be reached:
    // on Linux its volume must be mounted now and its file system answer,
    // and a root that DriveReady found ready must still reach the volume it
    // found there (not the bare folder a stick pulled since leaves behind).
    bool Hold(const std::wstring& root);
    // True while the root's path, opened afresh, still names the held folder
    // and its volume is still mounted and answering.
    bool StillHeld() const;

    // Names below are relative to the root, folder parts joined by '\'.
    // Removes the regular file of that name; true also when the name is free.
    // False, and nothing removed, when anything else stands there (a link, a
    // folder, a device) or the file lies on another volume.
    bool RemoveFile(const std::wstring& name) const;
    // Gives the regular file from the name to, replacing a regular file of
    // that name; false, and nothing changed, otherwise.
    bool RenameFile(const std::wstring& from, const std::wstring& to) const;
    // What was renamed or removed in the root folder reaches the medium.
    bool FlushRoot() const;
    // The volume held now; its root is empty while nothing is held.
    HeldVolume Volume() const;

    // The system half's state, for the file layer.
    struct Impl;
    const Impl& Held() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
