#pragma once
// What the stand-in setupapi and cfgmgr32 know of the system's disks: every
// disk that a drive letter's volume (\Device\HarddiskVolumeN) lies on, by the
// number that Wine answers to IOCTL_STORAGE_GET_DEVICE_NUMBER for the letter:
// its folder drives share disk 0, a drive backed by a device has a disk of
// its own. Wine's removable folder drives are whole disks (\Device\HarddiskN)
// numbered apart from the disks under volumes, so that two of them share a
// number, which no Windows does: they are left out. A disk is one
// device instance, and its parent, the removable device that holds it,
// another.
#include "platform/win32/WindowsApi.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

constexpr DEVINST kFirstDisk = 0x100;    // the instance of disk n is kFirstDisk + n
constexpr DEVINST kFirstParent = 0x200;  // and that of its parent kFirstParent + n

struct Disk {
    DWORD number = 0;
    std::wstring interfacePath;         // its interface's DevicePath
    std::vector<std::wstring> volumes;  // \\.\X: of each letter on it
};

inline std::optional<STORAGE_DEVICE_NUMBER> DeviceNumberOf(const std::wstring& path) {
    const HANDLE device = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return std::nullopt;
    STORAGE_DEVICE_NUMBER number{};
    DWORD returned = 0;
    const bool answered = ::DeviceIoControl(device, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0,
                                            &number, sizeof number, &returned, nullptr);
    ::CloseHandle(device);
    if (!answered || number.DeviceType != FILE_DEVICE_DISK) return std::nullopt;
    return number;
}

// Whether the letter's device is a volume, as a stick's is on Windows.
inline bool IsVolume(wchar_t letter) {
    const wchar_t name[] = {letter, L':', L'\0'};
    wchar_t device[MAX_PATH] = {};
    const std::wstring volumePrefix = L"\\Device\\HarddiskVolume";
    return ::QueryDosDeviceW(name, device, MAX_PATH) != 0 &&
           std::wstring(device).rfind(volumePrefix, 0) == 0;
}

// The disks in the order of their numbers. A disk's interface is its first
// volume, which answers the disk's number as the disk would (Wine's
// \\.\PhysicalDriveN is a removable folder drive's where numbers collide).
inline std::vector<Disk> Disks() {
    std::vector<Disk> disks;
    const DWORD letters = ::GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if (!(letters & (1u << (letter - L'A'))) || !IsVolume(letter)) continue;
        const std::wstring volume = std::wstring(L"\\\\.\\") + letter + L':';
        const std::optional<STORAGE_DEVICE_NUMBER> number = DeviceNumberOf(volume);
        if (!number) continue;
        auto disk = disks.begin();
        while (disk != disks.end() && disk->number < number->DeviceNumber) ++disk;
        if (disk == disks.end() || disk->number != number->DeviceNumber)
            disk = disks.insert(disk, Disk{number->DeviceNumber, volume, {}});
        disk->volumes.push_back(volume);
    }
    return disks;
}

}  // namespace standin
