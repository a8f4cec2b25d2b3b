#pragma once
// Removable volumes arriving and leaving on Linux, for the windows' event
// loop to deliver as Windows sends WM_DEVICECHANGE (Windows needs no watcher).
// The loop waits on MountsFd() and LabelsFd(). After a change of the mount
// table it waits kSettleMs from the last change (mounting tools often change
// the table several times for one medium) and calls UpdateDrives; once
// LabelsFd() is readable it calls UpdateLabels. No timer needs to run while
// nothing changes.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// event: kDeviceArrival, kDeviceRemoveComplete or kVolumeNameFound (Drives.h);
// unitMask: the letter's bit.
using VolumeNotify = std::function<void(unsigned event, std::uint32_t unitMask)>;

class VolumeWatcher {
public:
    static constexpr int kSettleMs = 10;

    // Watches from the drive letters as they are now.
    VolumeWatcher();
    ~VolumeWatcher();
    VolumeWatcher(const VolumeWatcher&) = delete;
    VolumeWatcher& operator=(const VolumeWatcher&) = delete;

    // Readable when the mount table changed; -1 where it cannot be watched
    // (no /proc): the letters then stay as they were first read.
    int MountsFd() const;
    // Takes the pending changes of the table; true when there was one.
    bool TakeMountChanges();
    // Readable once a label was read from a device, away from the loop's
    // thread (a stick that hangs never holds up the windows).
    int LabelsFd() const;

    // On the thread that asks the drive functions: each change of the
    // letters since the last call, and kVolumeNameFound for each letter
    // whose volume's name to show changed with the labels read meanwhile.
    void UpdateDrives(const VolumeNotify& notify);
    void UpdateLabels(const VolumeNotify& notify);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
