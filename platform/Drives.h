#pragma once
// Logical drives, drive types and the volume data of device notifications.
#include <cstdint>
#include <string>

#include "platform/WindowHandle.h"

namespace platform {

// Bit n set: drive letter A + n exists.
std::uint32_t LogicalDriveMask();

// The root of the drive with this letter, where paths on it begin: the
// letter, a colon and a backslash (E:\) on Windows; on Linux the mount point,
// ending in '/', of the volume that has the letter (or last had it), and the
// Windows form for a letter that no volume had yet.
std::wstring DriveRoot(wchar_t letter);

// The root as a person reads it in the list and in messages: on Linux a
// mount point's backslashes as they are and its bytes that are not UTF-8 as
// U+FFFD; on Windows the root itself.
std::wstring RootText(const std::wstring& root);

// The type of the drive whose root is given.
unsigned DriveType(const std::wstring& root);

// True while the drive's root can be reached. On Windows the root exists; on
// Linux a removable volume is mounted at it now (the mount table decides: a
// mount-point folder stays behind on the system disk when its medium goes)
// and its file system answers. A copy run that holds this root applies the
// same rule again (Destination.h).
bool DriveReady(const std::wstring& root);

// The volume's own name to show beside its root, or empty: on Linux its
// label where the mount point does not already say it; Windows shows none.
std::wstring VolumeName(const std::wstring& root);

// The size in bytes of the volume at the drive's root; 0 when it cannot be
// asked.
std::uint64_t DriveBytes(const std::wstring& root);
constexpr unsigned kDriveNoRootDir = 1;  // the letter names no drive
constexpr unsigned kDriveRemovable = 2;

// Events of WM_DEVICECHANGE.
constexpr unsigned kDeviceArrival = 0x8000;
constexpr unsigned kDeviceRemoveComplete = 0x8004;
// The event of a change that Windows never reports: a volume's own name
// (VolumeName) was found after its arrival, as Linux reads a label from the
// device away from the windows' thread. The windows take it as
// WM_VOLUME_NAME_FOUND (AppMessages.h). No event of WM_DEVICECHANGE has its
// number.
constexpr unsigned kVolumeNameFound = 0x8100;

// The data of a volume arrival or removal: a header whose device type is
// kDeviceTypeVolume, followed by the volume's drive letters as a mask. Laid
// out as the system lays it out.
constexpr std::uint32_t kDeviceTypeVolume = 2;
struct DeviceBroadcastHeader {
    std::uint32_t size;
    std::uint32_t deviceType;
    std::uint32_t reserved;
};
struct VolumeBroadcast {
    std::uint32_t size;
    std::uint32_t deviceType;
    std::uint32_t reserved;
    std::uint32_t unitMask;
    std::uint16_t flags;
};

}  // namespace platform
