// The held destination on Windows: a handle to the root folder, with its
// volume's serial number, the folder's file index and its device path. Files
// are opened by NtCreateFile relative to the held handle (or to the held
// folder that holds them), never as a reparse point, and each opened handle
// must lie beneath the held root: its final path in the system's device form
// (\Device\HarddiskVolume5\a.bin) begins with the root's. That path is the
// one the system resolved, volume device included: a folder part that was a
// mount point or a link to another volume shows another device there, and
// under Wine, which follows a Unix link on the stick, the handle shows the
// path of the file the link reaches (and a nested mount has none). The serial
// number is what tells another stick behind the same letter once the root's
// path is opened afresh (StillHeld).
#include "platform/win32/WindowsApi.h"

#include <utility>
#include <vector>

#include "platform/Destination.h"
#include "platform/win32/OwnedHandle.h"
#include "platform/win32/SystemPath.h"

namespace platform {

namespace {

constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
// No room for another file: the volume is full, or (STATUS_CANNOT_MAKE) a
// FAT12/16 root folder has no free entry left.
constexpr NTSTATUS kStatusDiskFull = static_cast<NTSTATUS>(0xC000007F);
constexpr NTSTATUS kStatusCannotMake = static_cast<NTSTATUS>(0xC00002EA);
constexpr ULONG kFileOpen = 1;
constexpr ULONG kFileCreate = 2;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

using NtCreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES,
                                          PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG,
                                          ULONG, PVOID, ULONG);
using NtFileInformationCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);
constexpr int kFileInternalInformation = 6;
constexpr int kFileRenameInformation = 10;
constexpr int kFileFsVolumeInformation = 1;
constexpr int kFileFsSizeInformation = 3;
constexpr int kFileFsAttributeInformation = 5;
constexpr NTSTATUS kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);

// A call of the system's own library, which every process has loaded: the
// relative open, rename and the questions about a file and its volume are
// had there only. Looked up once per call site.
template <typename Call>
Call NtFunction(const char* name) {
    return reinterpret_cast<Call>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

// The folder that holds a name: the held root itself, borrowed, or a folder
// beneath it, opened for the name and closed with it.
class FolderOfName {
public:
    FolderOfName() = default;
    explicit FolderOfName(HANDLE root) : handle_(root) {}
    explicit FolderOfName(OwnedHandle opened) : owned_(std::move(opened)), handle_(owned_.Get()) {}
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    OwnedHandle owned_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// What a relative open gave: the handle, or the status that refused it.
struct Opened {
    OwnedHandle handle;
    NTSTATUS status = 0;
};

Opened OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options) {
    Opened opened;
    static const auto create = NtFunction<NtCreateFileCall>("NtCreateFile");
    if (!create || name.empty() || name.size() * sizeof(wchar_t) > 0xFFFE) {
        opened.status = kStatusObjectNameNotFound;
        return opened;
    }
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    opened.status = create(
        &handle, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
        disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    if (opened.status >= 0) opened.handle = OwnedHandle(handle);
    return opened;
}

// Where a file is: the serial number of its volume, its index there, its
// device path. Each is asked for on its own: the volume's serial is the
// costly question (under Wine about half a millisecond, the device path
// about a fifth of one), and a file's attributes or index cost nothing.
bool VolumeSerialOf(HANDLE handle, DWORD& serial) {
    // FILE_FS_VOLUME_INFORMATION: creation time, serial number, the label.
    struct {
        LARGE_INTEGER creationTime;
        ULONG serialNumber;
        ULONG labelLength;
        BOOLEAN supportsObjects;
        WCHAR label[64];
    } volume{};
    IO_STATUS_BLOCK io{};
    static const auto query = NtFunction<NtFileInformationCall>("NtQueryVolumeInformationFile");
    if (!query) return false;
    const NTSTATUS status = query(handle, &io, &volume, sizeof volume, kFileFsVolumeInformation);
    if (status < 0 && status != kStatusBufferOverflow) return false;
    serial = volume.serialNumber;
    return true;
}

bool DevicePathOf(HANDLE handle, std::wstring& path) {
    path.resize(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(
            handle, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_NT);
        if (n == 0) return false;
        const bool fits = n < path.size();
        path.resize(n);  // the length, or the room it needs with its terminator
        if (fits) return true;
    }
}

bool FileIndexOf(HANDLE handle, LONGLONG& index) {
    LARGE_INTEGER internal{};
    IO_STATUS_BLOCK io{};
    static const auto query = NtFunction<NtFileInformationCall>("NtQueryInformationFile");
    if (!query || query(handle, &io, &internal, sizeof internal, kFileInternalInformation) < 0)
        return false;
    index = internal.QuadPart;
    return true;
}

bool AttributesOf(HANDLE handle, DWORD& attributes) {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
    attributes = basic.FileAttributes;
    return true;
}

bool StandardInfoOf(HANDLE handle, FILE_STANDARD_INFO& standard) {
    return ::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) !=
           FALSE;
}

bool SharedByOtherNames(HANDLE file) {
    FILE_STANDARD_INFO standard{};
    return StandardInfoOf(file, standard) && standard.NumberOfLinks > 1;
}

bool MarkForRemoval(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

}  // namespace

struct Destination::Impl {
    OwnedHandle root;
    std::wstring path;
    DWORD serial = 0;
    LONGLONG index = 0;
    std::wstring devicePath;  // the root's, ending in '\'

    // A file beneath the held root on its volume that is no link or reparse
    // point.
    bool OnHeldVolume(HANDLE handle, bool folder) const {
        DWORD attributes = 0;
        std::wstring path;
        if (!AttributesOf(handle, attributes) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder ? !isFolder : isFolder || ::GetFileType(handle) != FILE_TYPE_DISK) return false;
        return DevicePathOf(handle, path) && path.size() > devicePath.size() &&
               path.compare(0, devicePath.size(), devicePath) == 0;
    }

    // The held folder that holds the name (the root itself, or a folder
    // beneath it checked as the files are), and the name's last part.
    std::pair<FolderOfName, std::wstring> ParentOf(const std::wstring& name) const {
        const std::size_t slash = name.find_last_of(L"\\/");
        if (slash == std::wstring::npos) return {FolderOfName(root.Get()), name};
        Opened folder =
            OpenRelative(root.Get(), name.substr(0, slash),
                         FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                         kShareAll, kFileOpen, FILE_DIRECTORY_FILE);
        if (!folder.handle.Valid() || !OnHeldVolume(folder.handle.Get(), true))
            return {FolderOfName(), std::wstring()};
        return {FolderOfName(std::move(folder.handle)), name.substr(slash + 1)};
    }

    // What stands at the name; a regular file is left open for access.
    Entry::Kind Probe(HANDLE folder, const std::wstring& last, ACCESS_MASK access,
                      OwnedHandle& file) const {
        if (!folder || folder == INVALID_HANDLE_VALUE) return Entry::Kind::Other;
        Opened opened = OpenRelative(folder, last, access | FILE_READ_ATTRIBUTES, kShareAll,
                                     kFileOpen, FILE_NON_DIRECTORY_FILE);
        if (opened.status == kStatusObjectNameNotFound) return Entry::Kind::Free;
        if (!opened.handle.Valid() || !OnHeldVolume(opened.handle.Get(), false))
            return Entry::Kind::Other;
        file = std::move(opened.handle);
        return Entry::Kind::RegularFile;
    }

    // The regular file at last in folder, which other names share, taken from
    // that name (its other names keep it): true once the name is free.
    bool TakeNameFrom(HANDLE folder, const std::wstring& last) const {
        Opened named = OpenRelative(folder, last, DELETE | FILE_READ_ATTRIBUTES, 0, kFileOpen,
                                    FILE_NON_DIRECTORY_FILE);
        if (!named.handle.Valid() || !OnHeldVolume(named.handle.Get(), false) ||
            !SharedByOtherNames(named.handle.Get()) || !MarkForRemoval(named.handle.Get()))
            return false;
        named.handle.Reset();
        return true;
    }
};

Destination::Destination() : impl_(std::make_unique<Impl>()) {}

Destination::~Destination() = default;

namespace {

// The root folder as its path names it now.
bool OpenRoot(const std::wstring& path, ACCESS_MASK access, OwnedHandle& handle) {
    handle = OwnedHandle(::CreateFileW(SystemPath(path).c_str(), access, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD attributes = 0;
    return handle.Valid() && AttributesOf(handle.Get(), attributes) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool Destination::Hold(const std::wstring& root) {
    Impl& impl = *impl_;
    impl.path = root;
    // The drive's root may itself report a reparse point (Wine does): it is
    // the folder the user chose, so that is not held against it.
    const bool opened =
        OpenRoot(root, FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                 impl.root) ||
        OpenRoot(root, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, impl.root);
    if (!opened || !VolumeSerialOf(impl.root.Get(), impl.serial) ||
        !FileIndexOf(impl.root.Get(), impl.index) ||
        !DevicePathOf(impl.root.Get(), impl.devicePath)) {
        impl.root.Reset();
        return false;
    }
    if (impl.devicePath.back() != L'\\') impl.devicePath += L'\\';
    return true;
}

namespace {

// Whether the path, opened afresh, names the folder of that index on the
// volume of that serial. Under Wine a drive whose file system was unmounted
// still opens, as the bare folder left behind: the serial can stay the same,
// the index does not.
bool PathReaches(const std::wstring& path, DWORD heldSerial, LONGLONG heldIndex) {
    OwnedHandle fresh;
    LONGLONG index = 0;
    DWORD serial = 0;
    return OpenRoot(path, FILE_READ_ATTRIBUTES, fresh) && FileIndexOf(fresh.Get(), index) &&
           index == heldIndex && VolumeSerialOf(fresh.Get(), serial) && serial == heldSerial;
}

}  // namespace

bool Destination::StillHeld() const {
    const Impl& impl = *impl_;
    LONGLONG held = 0;
    if (!impl.root.Valid() || !FileIndexOf(impl.root.Get(), held)) return false;
    return PathReaches(impl.path, impl.serial, impl.index);
}

HeldVolume Destination::Volume() const {
    const Impl& impl = *impl_;
    if (!impl.root.Valid()) return {};
    return {impl.path, impl.serial, static_cast<std::uint64_t>(impl.index), 0};
}

bool StillReachable(const HeldVolume& volume) {
    return !volume.root.empty() && PathReaches(volume.root, static_cast<DWORD>(volume.device),
                                               static_cast<LONGLONG>(volume.node));
}

bool Destination::FreeRoom(Room& room) const {
    // FILE_FS_SIZE_INFORMATION: the units the caller may still use.
    struct {
        LARGE_INTEGER totalUnits;
        LARGE_INTEGER availableUnits;
        ULONG sectorsPerUnit;
        ULONG bytesPerSector;
    } size{};
    IO_STATUS_BLOCK io{};
    static const auto query = NtFunction<NtFileInformationCall>("NtQueryVolumeInformationFile");
    if (!impl_->root.Valid() || !query ||
        query(impl_->root.Get(), &io, &size, sizeof size, kFileFsSizeInformation) < 0)
        return false;
    // FILE_FS_ATTRIBUTE_INFORMATION: the attributes come first.
    struct {
        ULONG attributes;
        LONG longestName;
        ULONG nameBytes;
        WCHAR name[32];
    } fileSystem{};
    const NTSTATUS told =
        query(impl_->root.Get(), &io, &fileSystem, sizeof fileSystem, kFileFsAttributeInformation);
    room.readOnly = (told >= 0 || told == kStatusBufferOverflow) &&
                    (fileSystem.attributes & FILE_READ_ONLY_VOLUME) != 0;
    room.unitBytes = static_cast<std::uint64_t>(size.sectorsPerUnit) * size.bytesPerSector;
    room.freeUnits = static_cast<std::uint64_t>(size.availableUnits.QuadPart);
    // Windows keeps no count of free file entries.
    room.freeEntries = Room::kUncounted;
    return room.unitBytes > 0;
}

Destination::Entry Destination::Look(const std::wstring& name) const {
    const auto [folder, last] = impl_->ParentOf(name);
    Entry entry;
    OwnedHandle file;
    entry.kind = impl_->Probe(folder.Get(), last, 0, file);
    FILE_STANDARD_INFO standard{};
    if (entry.kind == Entry::Kind::RegularFile && StandardInfoOf(file.Get(), standard)) {
        entry.allocatedBytes = static_cast<std::uint64_t>(standard.AllocationSize.QuadPart);
        entry.linkedElsewhere = standard.NumberOfLinks > 1;
    }
    return entry;
}

bool Destination::RemoveFile(const std::wstring& name) const {
    const auto [folder, last] = impl_->ParentOf(name);
    OwnedHandle file;
    switch (impl_->Probe(folder.Get(), last, DELETE, file)) {
    case Entry::Kind::Free: return true;
    case Entry::Kind::RegularFile: return MarkForRemoval(file.Get());
    case Entry::Kind::Other: return false;
    }
    return false;
}

bool Destination::RenameFile(const std::wstring& from, const std::wstring& to) const {
    const auto [fromFolder, fromLast] = impl_->ParentOf(from);
    const auto [toFolder, toLast] = impl_->ParentOf(to);
    if (!fromFolder.Valid() || !toFolder.Valid()) return false;
    OwnedHandle file;
    OwnedHandle replaced;
    if (impl_->Probe(fromFolder.Get(), fromLast, DELETE, file) != Entry::Kind::RegularFile ||
        impl_->Probe(toFolder.Get(), toLast, 0, replaced) == Entry::Kind::Other)
        return false;
    replaced.Reset();
    // The new name relative to its folder, in the variable-length record the
    // system takes (the same layout as FILE_RENAME_INFORMATION).
    const std::size_t nameBytes = toLast.size() * sizeof(wchar_t);
    std::vector<unsigned char> record(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(record.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = toFolder.Get();
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(toLast.begin(), toLast.end(), rename->FileName);
    static const auto setInformation = NtFunction<NtFileInformationCall>("NtSetInformationFile");
    IO_STATUS_BLOCK io{};
    return setInformation &&
           setInformation(file.Get(), &io, rename, static_cast<ULONG>(record.size()),
                          kFileRenameInformation) >= 0;
}

namespace {

// A flush the system will not do, as against one the medium failed (under
// Wine an fsync that fails with EIO gives ERROR_NOT_READY): a handle opened
// without the right to write (a held root opened for reading only), or a
// file system or device that flushes no folders or no volume.
bool FlushRefused(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED;
}

// The whole volume flushed through its device (\\.\E:), which only an
// administrator may open for writing. Where that cannot be had nothing more
// can be asked: a removable drive, which Windows mounts for quick removal,
// has then written its folders through already.
bool FlushVolumeOf(const std::wstring& root) {
    const OwnedHandle volume(::CreateFileW((L"\\\\.\\" + root.substr(0, 2)).c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    return !volume.Valid() || ::FlushFileBuffers(volume.Get()) || FlushRefused(::GetLastError());
}

}  // namespace

// FlushFileBuffers on a folder handle that may write (FILE_ADD_FILE, as the
// root and the folders of names are opened) flushes that folder's entries.
// Measured under Wine 8: it calls fsync on the folder's Unix descriptor
// (exfat-fuse then writes its allocation bitmap and fsyncs the device); a
// folder handle opened for reading only gets ERROR_ACCESS_DENIED and no
// fsync; the volume handle \\.\E: gets fsync on the block device (a drive
// that Wine knows no device of: ERROR_INVALID_FUNCTION).
bool Destination::FlushFolderOf(const std::wstring& name) const {
    const auto [folder, last] = impl_->ParentOf(name);
    if (!folder.Valid()) return false;
    if (::FlushFileBuffers(folder.Get())) return true;
    return FlushRefused(::GetLastError()) && FlushVolumeOf(impl_->path);
}

system_file::Handle Destination::OpenBeneath(const std::wstring& name, Access access,
                                             FileErrorCause& failure) const {
    const Impl& held = *impl_;
    if (!held.root.Valid()) return system_file::kNoHandle;
    const auto [folder, last] = held.ParentOf(name);
    if (!folder.Valid()) return system_file::kNoHandle;
    const bool reading = access == Access::ReadFromMedium;
    const ACCESS_MASK rights = reading ? GENERIC_READ : GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    // Unbuffered reads go to the medium; they take sector-aligned buffers and
    // lengths only, which ReadAligned asks of its callers.
    const ULONG options = FILE_NON_DIRECTORY_FILE | (reading ? FILE_NO_INTERMEDIATE_BUFFERING : 0);
    const auto create = [&] {
        return OpenRelative(folder.Get(), last, rights, 0, kFileCreate, options);
    };
    Opened opened;
    if (access != Access::WriteNew)
        opened = OpenRelative(folder.Get(), last, rights, 0, kFileOpen, options);
    if (access == Access::WriteNew ||
        (access == Access::Write && opened.status == kStatusObjectNameNotFound))
        opened = create();
    // Each handle is checked once, as that check is the costly part of an open.
    bool onHeldVolume = opened.handle.Valid() && held.OnHeldVolume(opened.handle.Get(), false);
    if (onHeldVolume && access == Access::Write && SharedByOtherNames(opened.handle.Get())) {
        // Emptied, it would empty the files of its other names too.
        opened.handle.Reset();
        if (held.TakeNameFrom(folder.Get(), last)) opened = create();
        onHeldVolume = opened.handle.Valid() && held.OnHeldVolume(opened.handle.Get(), false);
    }
    if (opened.status == kStatusDiskFull || opened.status == kStatusCannotMake)
        failure = FileErrorCause::DiskFull;
    if (!onHeldVolume) return system_file::kNoHandle;
    // Emptied only once it is known to be a regular file of the held volume.
    if (access == Access::Write && !::SetEndOfFile(opened.handle.Get()))
        return system_file::kNoHandle;
    return reinterpret_cast<system_file::Handle>(opened.handle.Release());
}

}  // namespace platform
