#pragma once
// Block devices through libudev (and, where udev keeps no record of a file
// system, its label read by libmount's blkid cache).
#include <optional>

#include "platform/posix/VolumeRules.h"

namespace platform::posix {

std::optional<BlockDevice> BlockDeviceOf(unsigned major, unsigned minor);

}  // namespace platform::posix
