// A stand-in setupapi for the tests of the eject, loaded by Wine in place of
// its own (which lists no disks): the SetupDi functions that the eject calls,
// answering as documented, over the disks of SystemDisks.h. The one interface
// class it lists is GUID_DEVINTERFACE_DISK, one interface per disk.
#include <cstddef>
#include <cstring>

#include "tests/eject/standins/SystemDisks.h"

namespace {

constexpr GUID kDiskInterface = {
    0x53f56307, 0xb6bf, 0x11d0, {0x94, 0xf2, 0x00, 0xa0, 0xc9, 0x1e, 0xfb, 0x8b}};
// GUID_DEVCLASS_DISKDRIVE, the setup class of a disk.
constexpr GUID kDiskClass = {
    0x4d36e967, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

struct DeviceSet {
    std::vector<standin::Disk> disks;
};

BOOL Fail(DWORD error) {
    ::SetLastError(error);
    return FALSE;
}

}  // namespace

extern "C" {

HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* interfaceClass, PCWSTR, HWND, DWORD flags) {
    if (!(flags & DIGCF_DEVICEINTERFACE) || !interfaceClass) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new DeviceSet;
    // Another interface class still gets a valid set, but an empty one, which the caller must
    // destroy as well.
    if (IsEqualGUID(*interfaceClass, kDiskInterface)) set->disks = standin::Disks();
    return set;
}

BOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA,
                                        const GUID* interfaceClass, DWORD index,
                                        PSP_DEVICE_INTERFACE_DATA item) {
    const auto* set = static_cast<const DeviceSet*>(handle);
    if (!set || set == INVALID_HANDLE_VALUE || !interfaceClass)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!item || item->cbSize != sizeof *item) return Fail(ERROR_INVALID_USER_BUFFER);
    if (!IsEqualGUID(*interfaceClass, kDiskInterface) || index >= set->disks.size())
        return Fail(ERROR_NO_MORE_ITEMS);
    item->InterfaceClassGuid = kDiskInterface;
    item->Flags = SPINT_ACTIVE;
    // Stored one higher than the index, so that 0 marks an item that was never enumerated: index 0
    // is kept as 1, and the detail call subtracts the 1 again.
    item->Reserved = index + 1;
    return TRUE;
}

BOOL WINAPI SetupDiGetDeviceInterfaceDetailW(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA item,
                                             PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD size,
                                             PDWORD required, PSP_DEVINFO_DATA device) {
    const auto* set = static_cast<const DeviceSet*>(handle);
    if (!set || set == INVALID_HANDLE_VALUE || !item || item->cbSize != sizeof *item ||
        item->Reserved == 0 || item->Reserved > set->disks.size())
        return Fail(ERROR_INVALID_PARAMETER);
    const standin::Disk& disk = set->disks[item->Reserved - 1];
    // Counted in bytes, with the terminator: \\.\E: has 6 characters, so 7 * 2 = 14 bytes follow
    // the 4 bytes before DevicePath, 18 in all.
    const DWORD needed =
        static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) +
                           (disk.interfacePath.size() + 1) * sizeof(WCHAR));
    if (required) *required = needed;
    // The usual first call passes no buffer and size 0: it fails with ERROR_INSUFFICIENT_BUFFER,
    // but required is already set by then.
    if (!detail) return Fail(size == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_USER_BUFFER);
    // cbSize is the size of the fixed structure, not of the buffer, which is checked through size.
    if (detail->cbSize != sizeof *detail) return Fail(ERROR_INVALID_USER_BUFFER);
    if (size < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (device && device->cbSize != sizeof *device) return Fail(ERROR_INVALID_USER_BUFFER);
    std::memcpy(detail->DevicePath, disk.interfacePath.c_str(),
                (disk.interfacePath.size() + 1) * sizeof(WCHAR));
    if (device) {
        device->ClassGuid = kDiskClass;
        device->DevInst = standin::kFirstDisk + disk.number;
        device->Reserved = 0;
    }
    return TRUE;
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return Fail(ERROR_INVALID_HANDLE);
    delete static_cast<DeviceSet*>(handle);
    return TRUE;
}

}  // extern "C"
