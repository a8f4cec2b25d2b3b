#pragma once
// Ejecting the volume a copy run held, the way the desktop does it, so that
// the stick can be pulled out at once: on Linux through UDisks2 on the system
// bus (as root, without it, a plain unmount), on Windows through the system's
// safe removal (or, where that is missing, a dismount and media eject). Never
// a forced or lazy unmount, and only a volume on a block device.
#include <chrono>

#include "platform/Destination.h"

namespace platform {

// What became of it.
enum class EjectAnswer {
    Ejected,     // the root no longer reaches the volume: it can be pulled out
    InUse,       // another program holds a file on it, or it did not answer in time
    NotAllowed,  // this user may not eject it
    NoWay,       // this system offers no way to eject it here (not a block device, no service)
};

// How long EjectVolume waits for the system at most; a stick that hangs gets
// InUse then, and the system's call goes on without us.
constexpr std::chrono::seconds kEjectWait{60};

// Ejects the volume. Call it only once every handle on the volume is closed
// (an open folder makes the system refuse it as busy), and away from the
// windows' thread: it waits for the device. Ejected only once the root's
// path no longer reaches the volume that was held.
EjectAnswer EjectVolume(const HeldVolume& volume);

namespace system_eject {

// The system half: asks the system to eject the volume, giving up at the
// deadline. What it answers is checked by EjectVolume.
EjectAnswer Eject(const HeldVolume& volume, std::chrono::steady_clock::time_point deadline);

}  // namespace system_eject

}  // namespace platform
