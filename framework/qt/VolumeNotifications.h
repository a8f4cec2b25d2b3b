#pragma once
// Where the system's volume changes enter the windows on Linux: the volume
// service calls this, on the windows' thread, after its drive table (what
// LogicalDriveMask and DriveType report) has taken the change.
#include <cstdint>

namespace framework::qt {

// Sends WM_DEVICECHANGE with event (kDeviceArrival or kDeviceRemoveComplete)
// and volume data for the drive letters of unitMask to every open dialog, as
// Windows broadcasts it to the top-level windows; for kVolumeNameFound
// WM_VOLUME_NAME_FOUND, with the same data.
void BroadcastVolumeChange(unsigned event, std::uint32_t unitMask);

}  // namespace framework::qt
