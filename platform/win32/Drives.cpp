// Logical drives and drive types on Win32.
#include "platform/win32/WindowsApi.h"

#include <io.h>

#include <cstddef>

#include "platform/Drives.h"

namespace platform {

static_assert(kDriveNoRootDir == DRIVE_NO_ROOT_DIR && kDriveRemovable == DRIVE_REMOVABLE);
static_assert(kDeviceArrival == DBT_DEVICEARRIVAL);
static_assert(kDeviceRemoveComplete == DBT_DEVICEREMOVECOMPLETE);
static_assert(kDeviceTypeVolume == DBT_DEVTYP_VOLUME);

static_assert(sizeof(DeviceBroadcastHeader) == sizeof(DEV_BROADCAST_HDR));
static_assert(offsetof(DeviceBroadcastHeader, deviceType) ==
              offsetof(DEV_BROADCAST_HDR, dbch_devicetype));
static_assert(sizeof(VolumeBroadcast) == sizeof(DEV_BROADCAST_VOLUME));
static_assert(offsetof(VolumeBroadcast, size) == offsetof(DEV_BROADCAST_VOLUME, dbcv_size));
static_assert(offsetof(VolumeBroadcast, deviceType) ==
              offsetof(DEV_BROADCAST_VOLUME, dbcv_devicetype));
static_assert(offsetof(VolumeBroadcast, reserved) == offsetof(DEV_BROADCAST_VOLUME, dbcv_reserved));
static_assert(offsetof(VolumeBroadcast, unitMask) == offsetof(DEV_BROADCAST_VOLUME, dbcv_unitmask));
static_assert(offsetof(VolumeBroadcast, flags) == offsetof(DEV_BROADCAST_VOLUME, dbcv_flags));

std::uint32_t LogicalDriveMask() { return ::GetLogicalDrives(); }

std::wstring DriveRoot(wchar_t letter) { return {letter, L':', L'\\'}; }

std::wstring RootText(const std::wstring& root) { return root; }

unsigned DriveType(const std::wstring& root) { return ::GetDriveTypeW(root.c_str()); }

bool DriveReady(const std::wstring& root) { return ::_waccess_s(root.c_str(), 0) == 0; }

std::wstring VolumeName(const std::wstring&) { return {}; }

std::uint64_t DriveBytes(const std::wstring& root) {
    ULARGE_INTEGER total{};
    return ::GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr) ? total.QuadPart : 0;
}

}  // namespace platform
