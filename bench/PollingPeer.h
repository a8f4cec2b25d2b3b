#pragma once
// The peer of the volume benchmarks: a tool that finds removable volumes by
// reading the mount table now and then (other tools do so every 1-2.5 s),
// with the same classification as ours.
#include <string>

#include "platform/posix/BlockDevices.h"
#include "platform/posix/MountTable.h"
#include "platform/posix/VolumeRules.h"

namespace bench {

constexpr int kPeerPollMs = 1000;

// One poll: whether the mount table now holds a removable volume at mountPoint.
inline bool PeerSees(const std::string& mountPoint) {
    using namespace platform::posix;
    for (const Volume& volume : RemovableVolumes(ReadMountTable(), BlockDeviceOf))
        if (volume.mountPoint == mountPoint) return true;
    return false;
}

}  // namespace bench
