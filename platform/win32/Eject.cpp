// The eject on Windows: the system's safe removal of the disk that holds the
// drive letter's volume (its device number matched against the disks that
// SetupDi lists, and the disk's parent asked to eject with a veto buffer, so
// that the system shows nothing of its own). Where that cannot be had (no
// such calls, no disk found: Wine has neither), the volume is locked,
// dismounted and its medium ejected. cfgmgr32 and setupapi are looked up
// from the system folder at the first eject, never bound at start-up: a
// missing export (Wine's cfgmgr32 has no CM_Request_Device_EjectW) then
// leaves the other way, where a delay-load would fault.
#include "platform/win32/WindowsApi.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Eject.h"
#include "platform/win32/OwnedHandle.h"

namespace platform {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr auto kRetryPause = std::chrono::milliseconds(500);
constexpr int kEjectTries = 3;
constexpr int kLockTries = 10;

// GUID_DEVINTERFACE_DISK.
constexpr GUID kDiskInterface = {
    0x53f56307, 0xb6bf, 0x11d0, {0x94, 0xf2, 0x00, 0xa0, 0xc9, 0x1e, 0xfb, 0x8b}};

// A function of a system DLL, or null where the DLL or the export is missing.
template <typename Call>
Call SystemCall(const wchar_t* library, const char* name) {
    const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

struct SafeRemovalCalls {
    decltype(&::SetupDiGetClassDevsW) getClassDevs =
        SystemCall<decltype(&::SetupDiGetClassDevsW)>(L"setupapi.dll", "SetupDiGetClassDevsW");
    decltype(&::SetupDiEnumDeviceInterfaces) enumInterfaces =
        SystemCall<decltype(&::SetupDiEnumDeviceInterfaces)>(L"setupapi.dll",
                                                             "SetupDiEnumDeviceInterfaces");
    decltype(&::SetupDiGetDeviceInterfaceDetailW) interfaceDetail =
        SystemCall<decltype(&::SetupDiGetDeviceInterfaceDetailW)>(
            L"setupapi.dll", "SetupDiGetDeviceInterfaceDetailW");
    decltype(&::SetupDiDestroyDeviceInfoList) destroyList =
        SystemCall<decltype(&::SetupDiDestroyDeviceInfoList)>(L"setupapi.dll",
                                                              "SetupDiDestroyDeviceInfoList");
    decltype(&::CM_Get_Parent) getParent =
        SystemCall<decltype(&::CM_Get_Parent)>(L"cfgmgr32.dll", "CM_Get_Parent");
    decltype(&::CM_Request_Device_EjectW) requestEject =
        SystemCall<decltype(&::CM_Request_Device_EjectW)>(L"cfgmgr32.dll",
                                                          "CM_Request_Device_EjectW");

    bool Complete() const {
        return getClassDevs && enumInterfaces && interfaceDetail && destroyList && getParent &&
               requestEject;
    }
};

bool DeviceNumberOf(const std::wstring& path, STORAGE_DEVICE_NUMBER& number) {
    // No access asked: the number is had while anything else holds the disk.
    const OwnedHandle device(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD returned = 0;
    return device.Valid() &&
           ::DeviceIoControl(device.Get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                             sizeof number, &returned, nullptr);
}

// The device instance of the disk with that number, or nothing.
std::optional<DEVINST> DiskOf(const SafeRemovalCalls& calls, const STORAGE_DEVICE_NUMBER& wanted) {
    const HDEVINFO set = calls.getClassDevs(&kDiskInterface, nullptr, nullptr,
                                            DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<DEVINST> found;
    SP_DEVICE_INTERFACE_DATA item{};
    item.cbSize = sizeof item;
    for (DWORD i = 0; !found && calls.enumInterfaces(set, nullptr, &kDiskInterface, i, &item);
         ++i) {
        DWORD needed = 0;
        calls.interfaceDetail(set, &item, nullptr, 0, &needed, nullptr);
        if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<unsigned char> buffer(needed);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof *detail;
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        STORAGE_DEVICE_NUMBER number{};
        if (calls.interfaceDetail(set, &item, detail, needed, nullptr, &device) &&
            DeviceNumberOf(detail->DevicePath, number) && number.DeviceType == wanted.DeviceType &&
            number.DeviceNumber == wanted.DeviceNumber)
            found = device.DevInst;
    }
    calls.destroyList(set);
    return found;
}

EjectAnswer AnswerOfVeto(CONFIGRET result, PNP_VETO_TYPE veto) {
    switch (veto) {
    case PNP_VetoPendingClose:
    case PNP_VetoWindowsApp:
    case PNP_VetoWindowsService:
    case PNP_VetoOutstandingOpen:
    case PNP_VetoDevice:
    case PNP_VetoDriver: return EjectAnswer::InUse;
    case PNP_VetoInsufficientRights: return EjectAnswer::NotAllowed;
    default: return result == CR_ACCESS_DENIED ? EjectAnswer::NotAllowed : EjectAnswer::NoWay;
    }
}

void PauseBeforeRetry(Deadline deadline) {
    if (std::chrono::steady_clock::now() + kRetryPause < deadline)
        std::this_thread::sleep_for(kRetryPause);
}

// The system's safe removal of the disk, tried again while it is in use (a
// program that has just closed its last file may not have let go yet); any
// other refusal is final. Nothing when it cannot be had here.
std::optional<EjectAnswer> SafeRemoval(const STORAGE_DEVICE_NUMBER& number, Deadline deadline) {
    static const SafeRemovalCalls calls;
    if (!calls.Complete()) return std::nullopt;
    const std::optional<DEVINST> disk = DiskOf(calls, number);
    DEVINST parent = 0;
    if (!disk || calls.getParent(&parent, *disk, 0) != CR_SUCCESS) return std::nullopt;
    for (int attempt = 1;; ++attempt) {
        PNP_VETO_TYPE veto = PNP_VetoTypeUnknown;
        wchar_t vetoName[MAX_PATH] = {};
        const CONFIGRET result = calls.requestEject(parent, &veto, vetoName, MAX_PATH, 0);
        if (result == CR_SUCCESS && veto == PNP_VetoTypeUnknown) return EjectAnswer::Ejected;
        const EjectAnswer answer = AnswerOfVeto(result, veto);
        if (answer != EjectAnswer::InUse || attempt == kEjectTries ||
            std::chrono::steady_clock::now() >= deadline)
            return answer;
        PauseBeforeRetry(deadline);
    }
}

bool Control(HANDLE volume, DWORD code, void* in = nullptr, DWORD inSize = 0) {
    DWORD returned = 0;
    return ::DeviceIoControl(volume, code, in, inSize, nullptr, 0, &returned, nullptr) != FALSE;
}

// The volume's own way: locked once nothing else holds it, dismounted, its
// medium let go and ejected.
EjectAnswer DismountAndEject(const std::wstring& path, Deadline deadline) {
    const OwnedHandle volume(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    if (!volume.Valid())
        return ::GetLastError() == ERROR_ACCESS_DENIED ? EjectAnswer::NotAllowed
                                                       : EjectAnswer::NoWay;
    ::FlushFileBuffers(volume.Get());
    bool locked = false;
    for (int attempt = 0; !locked && attempt < kLockTries; ++attempt) {
        locked = Control(volume.Get(), FSCTL_LOCK_VOLUME);
        if (!locked && std::chrono::steady_clock::now() >= deadline) break;
        if (!locked) PauseBeforeRetry(deadline);
    }
    if (!locked) return EjectAnswer::InUse;
    if (!Control(volume.Get(), FSCTL_DISMOUNT_VOLUME)) return EjectAnswer::NoWay;
    PREVENT_MEDIA_REMOVAL allow{};
    allow.PreventMediaRemoval = FALSE;
    Control(volume.Get(), IOCTL_STORAGE_MEDIA_REMOVAL, &allow, sizeof allow);
    Control(volume.Get(), IOCTL_STORAGE_EJECT_MEDIA);
    return EjectAnswer::Ejected;
}

}  // namespace

namespace system_eject {

EjectAnswer Eject(const HeldVolume& volume, Deadline deadline) {
    if (volume.root.size() < 2 || volume.root[1] != L':') return EjectAnswer::NoWay;
    const std::wstring device = L"\\\\.\\" + volume.root.substr(0, 2);
    STORAGE_DEVICE_NUMBER number{};
    if (DeviceNumberOf(device, number)) {
        if (const std::optional<EjectAnswer> answer = SafeRemoval(number, deadline)) return *answer;
    }
    return DismountAndEject(device, deadline);
}

}  // namespace system_eject

}  // namespace platform
