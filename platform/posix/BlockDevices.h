#pragma once
// Block devices through libudev, and file system labels through libmount's
// blkid cache for where udev keeps no record of them (no udev running).
#include <optional>
#include <string>

#include "platform/posix/VolumeRules.h"

namespace platform::posix {

std::optional<BlockDevice> BlockDeviceOf(unsigned major, unsigned minor);
// The label of the file system on the device node, empty when it has none or
// the device cannot be read.
std::string FileSystemLabel(const std::string& deviceNode);

}  // namespace platform::posix
