#pragma once
// The removable volumes behind platform/Drives.h on Linux. The drive letters
// follow the mount table only when an event loop calls UpdateDrives, after
// MountWatcher reported a change and the table settled for kMountSettleMs;
// each change then reaches notify as Windows sends WM_DEVICECHANGE. The
// letters are taken from the table the first time a drive function is asked,
// so a watcher should ask one (LogicalDriveMask) when it starts.
#include <cstdint>
#include <functional>

namespace platform::posix {

// Mounting tools often change the table several times for one medium.
constexpr int kMountSettleMs = 10;

// event: kDeviceArrival or kDeviceRemoveComplete; unitMask: the letter's bit.
using VolumeNotify = std::function<void(unsigned event, std::uint32_t unitMask)>;

// On the thread that asks the drive functions (the user-interface thread).
void UpdateDrives(const VolumeNotify& notify);

}  // namespace platform::posix
