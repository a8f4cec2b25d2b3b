// Drives on Linux until the removable-volume service gives them letters:
// no logical drive exists, so every root names no drive.
#include "platform/Drives.h"

namespace platform {

std::uint32_t LogicalDriveMask() { return 0; }

unsigned DriveType(const std::wstring&) { return kDriveNoRootDir; }

}  // namespace platform
