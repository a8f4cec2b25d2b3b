// A stand-in cfgmgr32 for the tests of the eject, loaded by Wine in place of
// its own (which has no CM_Request_Device_EjectW): the parent of a disk of
// SystemDisks.h, and the eject of that parent, answering as documented.
// What the eject answers is the test's to choose, one answer per request,
// from UT_EJECT_ANSWERS (separated by commas, the last one kept for every
// further request):
//   removed  CR_SUCCESS, the disk's volumes dismounted as the system does
//            (vetoed as an outstanding open where one cannot be locked)
//   kept     CR_SUCCESS, and the volumes left as they are
//   veto:N   CR_REMOVE_VETOED with veto type N and a veto name
//   fail:N   the CONFIGRET N
// The requests are counted in UT_EJECT_REQUESTS.
#include <cwchar>

#include "tests/eject/standins/SystemDisks.h"

namespace {

std::wstring Variable(const wchar_t* name) {
    std::wstring value(32767, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// The answer to the request counted from 0.
std::wstring AnswerTo(unsigned request) {
    const std::wstring answers = Variable(L"UT_EJECT_ANSWERS");
    std::size_t begin = 0;
    for (unsigned i = 0; i < request; ++i) {
        const std::size_t comma = answers.find(L',', begin);
        if (comma == std::wstring::npos) break;
        begin = comma + 1;
    }
    return answers.substr(begin, answers.find(L',', begin) - begin);
}

unsigned CountRequest() {
    const unsigned before =
        static_cast<unsigned>(std::wcstoul(Variable(L"UT_EJECT_REQUESTS").c_str(), nullptr, 10));
    ::SetEnvironmentVariableW(L"UT_EJECT_REQUESTS", std::to_wstring(before + 1).c_str());
    return before;
}

std::optional<standin::Disk> DiskOfInstance(DEVINST instance, DEVINST first) {
    for (const standin::Disk& disk : standin::Disks())
        if (first + disk.number == instance) return disk;
    return std::nullopt;
}

bool Dismount(const std::wstring& volume) {
    const HANDLE handle =
        ::CreateFileW(volume.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    const bool done =
        ::DeviceIoControl(handle, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, &returned, nullptr) &&
        ::DeviceIoControl(handle, FSCTL_DISMOUNT_VOLUME, nullptr, 0, nullptr, 0, &returned,
                          nullptr);
    ::CloseHandle(handle);
    return done;
}

CONFIGRET Veto(PNP_VETO_TYPE type, const std::wstring& name, PPNP_VETO_TYPE vetoType,
               LPWSTR vetoName, ULONG nameLength) {
    if (vetoType) *vetoType = type;
    if (vetoName && nameLength > 0) {
        std::wcsncpy(vetoName, name.c_str(), nameLength - 1);
        vetoName[nameLength - 1] = L'\0';
    }
    return CR_REMOVE_VETOED;
}

}  // namespace

extern "C" {

CONFIGRET WINAPI CM_Get_Parent(PDEVINST parent, DEVINST device, ULONG flags) {
    if (!parent) return CR_INVALID_POINTER;
    *parent = 0;
    if (flags != 0) return CR_INVALID_FLAG;
    const std::optional<standin::Disk> disk = DiskOfInstance(device, standin::kFirstDisk);
    if (!disk) return CR_INVALID_DEVNODE;
    *parent = standin::kFirstParent + disk->number;
    return CR_SUCCESS;
}

CONFIGRET WINAPI CM_Request_Device_EjectW(DEVINST device, PPNP_VETO_TYPE vetoType, LPWSTR vetoName,
                                          ULONG nameLength, ULONG flags) {
    if (vetoType) *vetoType = PNP_VetoTypeUnknown;
    if (vetoName && nameLength > 0) vetoName[0] = L'\0';
    if (vetoName && nameLength == 0) return CR_INVALID_POINTER;
    if (flags != 0) return CR_INVALID_FLAG;
    const std::optional<standin::Disk> disk = DiskOfInstance(device, standin::kFirstParent);
    if (!disk) return CR_INVALID_DEVNODE;
    const std::wstring answer = AnswerTo(CountRequest());
    if (answer == L"removed") {
        for (const std::wstring& volume : disk->volumes)
            if (!Dismount(volume))
                return Veto(PNP_VetoOutstandingOpen, volume, vetoType, vetoName, nameLength);
        return CR_SUCCESS;
    }
    if (answer == L"kept") return CR_SUCCESS;
    if (answer.rfind(L"veto:", 0) == 0)
        return Veto(static_cast<PNP_VETO_TYPE>(std::wcstoul(answer.c_str() + 5, nullptr, 0)),
                    L"USBSTOR\\Disk&Ven_Stand-in", vetoType, vetoName, nameLength);
    if (answer.rfind(L"fail:", 0) == 0)
        return static_cast<CONFIGRET>(std::wcstoul(answer.c_str() + 5, nullptr, 0));
    return CR_FAILURE;
}

}  // extern "C"
