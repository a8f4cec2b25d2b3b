/*
 * Copies an update onto a drive's root with direct Win32 and NT calls, in an order that keeps the
 * manifest's final name absent until every copy has been compared with its source. CopyLikeTheJob
 * owns the buffers and the root handle, while Run takes the steps in turn and stops at the first
 * that fails. The helpers share the held root: OpenBeneath opens names relative to its handle, and
 * IsHeldFile must accept a file before it is emptied, removed or renamed. Two blocks of memory
 * serve as input and output while copying, and as the two sides of the comparison afterwards.
 */
#include "bench/MinimalCopier.h"

#include "platform/win32/WindowsApi.h"

#include <cstring>

namespace bench {

namespace {

constexpr ULONG kOpenExisting = 1;  // FILE_OPEN
constexpr ULONG kCreateNew = 2;     // FILE_CREATE
// The one failure that callers read as an answer, namely that the name is free.
constexpr NTSTATUS kNotFound = static_cast<NTSTATUS>(0xC0000034);
// Unbuffered reads need a length that is a multiple of the sector size, so this cannot be just any
// number.
constexpr DWORD kBlock = 1024 * 1024;
constexpr DWORD kStep = 512;
// For folder handles only; the files here are opened unshared.
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

using CreateCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                    PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
// NtSetInformationFile and NtQueryVolumeInformationFile.
using InformationCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);

// The ntdll module is loaded in every Windows process, so its handle can be asked for without
// loading it. Callers keep the address in a static, so each function is looked up once.
void* Ntdll(const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name));
}

// Filled by Run and closed by CopyLikeTheJob; the structure itself releases nothing. The serial
// number and index are what StillHeld compares, and the device path is what IsHeldFile compares.
struct Root {
    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD serial = 0;
    ULONGLONG index = 0;
    std::wstring device;  // the root's device path, ending in '\'
};

std::wstring DevicePath(HANDLE handle) {
    wchar_t path[1024];
    const DWORD n = ::GetFinalPathNameByHandleW(handle, path, 1024, VOLUME_NAME_NT);
    // When the path does not fit, the call returns the size it needs instead of the length
    // written, so 1024 or more means that the buffer holds no usable path.
    return n > 0 && n < 1024 ? std::wstring(path, n) : std::wstring();
}

// False for anything but a folder, even though the serial number and index are filled in by then.
bool Identify(HANDLE handle, DWORD& serial, ULONGLONG& index) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    serial = info.dwVolumeSerialNumber;
    index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE OpenFolder(const std::wstring& path) {
    // Windows opens a folder this way only with the backup flag. The right to add files is also
    // the write access that flushing the folder requires, and full sharing lets StillHeld open the
    // same folder while the first handle is still held.
    return ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_TRAVERSE,
                         kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool StillHeld(const Root& root) {
    // The held handle keeps pointing at the old folder whatever happens to the path, so only a new
    // open shows where the path leads now.
    const HANDLE fresh = OpenFolder(root.path);
    if (fresh == INVALID_HANDLE_VALUE) return false;
    DWORD serial = 0;
    ULONGLONG index = 0;
    const bool same =
        Identify(fresh, serial, index) && serial == root.serial && index == root.index;
    ::CloseHandle(fresh);
    return same;
}

// A regular disk file of the held volume that is no reparse point.
bool IsHeldFile(const Root& root, HANDLE file) {
    // OpenBeneath opens a reparse point itself, not its target, so its attribute can be seen here.
    FILE_BASIC_INFO basic;
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        ::GetFileType(file) != FILE_TYPE_DISK)
        return false;
    // The separator at the end of the root's device path keeps a volume ending in 1 from matching
    // one ending in 10. A failed lookup gives an empty path, which never matches.
    return DevicePath(file).compare(0, root.device.size(), root.device) == 0;
}

// Returns the raw status, negative on failure, so that callers can tell a free name from other
// errors. The file handle is the caller's to close on success.
NTSTATUS OpenBeneath(const Root& root, const std::wstring& name, ACCESS_MASK access,
                     ULONG disposition, ULONG options, HANDLE& file) {
    static const auto create = reinterpret_cast<CreateCall>(Ntdll("NtCreateFile"));
    // Lengths are in bytes and leave out the terminator: "verup.inf" has 9 characters and gives
    // 18.
    UNICODE_STRING text{static_cast<USHORT>(name.size() * 2), static_cast<USHORT>(name.size() * 2),
                        const_cast<wchar_t*>(name.c_str())};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root.handle, nullptr);
    IO_STATUS_BLOCK io;
    // Synchronous handles require SYNCHRONIZE, and the attribute right lets IsHeldFile query the
    // file even when the caller asks for no access. Sharing is 0, so a file opened for data has to
    // be closed before its name is opened for data again.
    return create(
        &file, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io, nullptr,
        FILE_ATTRIBUTE_NORMAL, 0, disposition,
        options | FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT,
        nullptr, 0);
}

// The name opened, or created when it is free; checked before it is emptied.
HANDLE OpenForWriting(const Root& root, const std::wstring& name, bool mustBeFree) {
    HANDLE file = INVALID_HANDLE_VALUE;
    // Starting from "not found" sends a name that must be free straight to creation, which fails
    // if the name exists.
    NTSTATUS status = kNotFound;
    if (!mustBeFree) status = OpenBeneath(root, name, GENERIC_WRITE, kOpenExisting, 0, file);
    // Creation also fails if the name was taken since the first open, so no unchecked file is ever
    // emptied.
    if (status == kNotFound) status = OpenBeneath(root, name, GENERIC_WRITE, kCreateNew, 0, file);
    if (status < 0) return INVALID_HANDLE_VALUE;
    // A new handle stands at position 0, so setting the end there cuts the file to nothing. Until
    // the check has passed, the old content is untouched.
    if (!IsHeldFile(root, file) || !::SetEndOfFile(file)) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The source's bytes moved to the copy in the copy's cleared 512-byte steps,
// read and written in whole blocks.
void MoveInSteps(const char* in, char* out, DWORD count) {
    char step[kStep];
    // For 1300 bytes the steps are 512, 512 and 276. Only the bytes read are passed on, so the
    // zero filling never lengthens the copy.
    for (DWORD at = 0; at < count; at += kStep) {
        const DWORD n = count - at < kStep ? count - at : kStep;
        std::memset(step, 0, kStep);
        std::memcpy(step, in + at, n);
        std::memcpy(out + at, step, n);
    }
}

bool Copy(const std::wstring& source, const Root& root, const std::wstring& name, bool mustBeFree,
          char* in, char* out) {
    const HANDLE from = ::CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE) return false;
    const HANDLE to = OpenForWriting(root, name, mustBeFree);
    bool ok = to != INVALID_HANDLE_VALUE;
    DWORD got = 0, put = 0;
    // A successful read of 0 bytes is the end of the file, so an empty source gives an empty copy.
    // A failed read leaves ok false and ends the loop too.
    while (ok && (ok = ::ReadFile(from, in, kBlock, &got, nullptr)) && got > 0) {
        MoveInSteps(in, out, got);
        ok = ::WriteFile(to, out, got, &put, nullptr) && put == got;
    }
    ok = ok && ::FlushFileBuffers(to);
    ::CloseHandle(from);
    // The close stands first in the expression so that it runs even after a failure, and its own
    // failure counts.
    if (to != INVALID_HANDLE_VALUE) ok = ::CloseHandle(to) && ok;
    return ok;
}

bool ReadsBack(const std::wstring& source, const Root& root, const std::wstring& name, char* medium,
               char* original) {
    HANDLE written = INVALID_HANDLE_VALUE;
    if (OpenBeneath(root, name, GENERIC_READ, kOpenExisting, FILE_NO_INTERMEDIATE_BUFFERING,
                    written) < 0)
        return false;
    const HANDLE from = ::CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = from != INVALID_HANDLE_VALUE && IsHeldFile(root, written);
    DWORD got = 0, want = 0;
    // Both files must give the same count in each pass, including the last one of 0 bytes, so a
    // copy that is too long or too short fails. A file of 1.5 MiB takes passes of 1,048,576,
    // 524,288 and 0 bytes.
    do {
        ok = ok && ::ReadFile(written, medium, kBlock, &got, nullptr) &&
             ::ReadFile(from, original, kBlock, &want, nullptr) && got == want &&
             std::memcmp(medium, original, got) == 0;
    } while (ok && got > 0);
    if (from != INVALID_HANDLE_VALUE) ::CloseHandle(from);
    ::CloseHandle(written);
    return ok;
}

// The name, known to be a regular file of the held volume or free, removed.
bool Remove(const Root& root, const std::wstring& name) {
    HANDLE file = INVALID_HANDLE_VALUE;
    const NTSTATUS status = OpenBeneath(root, name, DELETE, kOpenExisting, 0, file);
    // Nothing to remove counts as success, as on a drive that has had no update yet.
    if (status == kNotFound) return true;
    if (status < 0) return false;
    // This only marks the file for deletion; the name goes when the handle is closed.
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool ok =
        IsHeldFile(root, file) &&
        ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    ::CloseHandle(file);
    return ok;
}

bool Rename(const Root& root, const std::wstring& from, const std::wstring& to) {
    HANDLE file = INVALID_HANDLE_VALUE, replaced = INVALID_HANDLE_VALUE;
    if (OpenBeneath(root, from, DELETE, kOpenExisting, 0, file) < 0) return false;
    // Opened just to be checked: the name to be replaced must be free or a regular file of the
    // held volume.
    const NTSTATUS status = OpenBeneath(root, to, 0, kOpenExisting, 0, replaced);
    bool ok = IsHeldFile(root, file) &&
              (status == kNotFound || (status >= 0 && IsHeldFile(root, replaced)));
    // Closed before the rename, because an open handle can keep Windows from replacing the file.
    if (status >= 0) ::CloseHandle(replaced);
    // The name follows the fixed fields in the same block, so its bytes are added to the
    // structure's size.
    std::vector<unsigned char> record(sizeof(FILE_RENAME_INFO) + to.size() * 2);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(record.data());
    rename->ReplaceIfExists = TRUE;
    // With the held root given here, the new name is relative to it and no path is resolved again.
    rename->RootDirectory = root.handle;
    rename->FileNameLength = static_cast<DWORD>(to.size() * 2);
    std::memcpy(rename->FileName, to.c_str(), to.size() * 2);
    static const auto set = reinterpret_cast<InformationCall>(Ntdll("NtSetInformationFile"));
    IO_STATUS_BLOCK io;
    ok = ok && set(file, &io, rename, static_cast<ULONG>(record.size()), 10) >= 0;
    ::CloseHandle(file);
    return ok;
}

// What a name takes from the volume: its source's bytes, and the bytes the
// regular file there gives back when it is emptied (none when other names
// keep it). False when the source does not open or the name could take no
// file.
bool NeedOf(const std::wstring& source, const Root& root, const std::wstring& name,
            ULONGLONG& bytes, ULONGLONG& freed) {
    const HANDLE from = ::CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    const bool sized = from != INVALID_HANDLE_VALUE && ::GetFileSizeEx(from, &size);
    if (from != INVALID_HANDLE_VALUE) ::CloseHandle(from);
    if (!sized) return false;
    bytes = static_cast<ULONGLONG>(size.QuadPart);
    freed = 0;
    HANDLE there = INVALID_HANDLE_VALUE;
    const NTSTATUS status = OpenBeneath(root, name, 0, kOpenExisting, 0, there);
    if (status == kNotFound) return true;
    if (status < 0) return false;
    FILE_STANDARD_INFO standard;
    const bool ok =
        IsHeldFile(root, there) &&
        ::GetFileInformationByHandleEx(there, FileStandardInfo, &standard, sizeof standard);
    // The allocated size counts rather than the length, since the volume gets back whole units.
    if (ok && standard.NumberOfLinks == 1)
        freed = static_cast<ULONGLONG>(standard.AllocationSize.QuadPart);
    ::CloseHandle(there);
    return ok;
}

// Before the first change: every source opens with a known size, every name
// can take a file, the volume takes writes, and the whole update fits its
// free allocation units with what the files it replaces give back.
bool Fits(const std::wstring& update, const Root& root, const std::vector<std::wstring>& names) {
    static const auto query =
        reinterpret_cast<InformationCall>(Ntdll("NtQueryVolumeInformationFile"));
    struct {
        LARGE_INTEGER totalUnits, availableUnits;
        ULONG sectorsPerUnit, bytesPerSector;
    } size;
    struct {
        ULONG attributes;
        LONG longestName;
        ULONG nameBytes;
        WCHAR name[32];
    } fileSystem;
    IO_STATUS_BLOCK io;
    // Every name is examined before the volume is asked for its space, so one unusable source or
    // name ends the check early.
    std::vector<ULONGLONG> bytes(names.size()), freed(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!NeedOf(update + names[i], root, names[i], bytes[i], freed[i])) return false;
    if (query(root.handle, &io, &size, sizeof size, 3) < 0) return false;  // FileFsSizeInformation
    const NTSTATUS told = query(root.handle, &io, &fileSystem, sizeof fileSystem, 5);
    if ((told >= 0 || told == static_cast<NTSTATUS>(0x80000005)) &&
        (fileSystem.attributes & FILE_READ_ONLY_VOLUME))
        return false;
    const ULONGLONG unit = ULONGLONG{size.sectorsPerUnit} * size.bytesPerSector;
    ULONGLONG units = static_cast<ULONGLONG>(size.availableUnits.QuadPart);
    // Space is counted in copying order, so what a later file gives back cannot help an earlier
    // one. With units of 4096 bytes and 10 free, a file of 10,000 bytes replacing one of 8,192
    // raises the count to 12, needs 3 and leaves 9.
    for (std::size_t i = 0; i < names.size(); ++i) {
        units += freed[i] / unit;
        const ULONGLONG needed = (bytes[i] + unit - 1) / unit;
        if (needed > units) return false;
        units -= needed;
    }
    return true;
}

bool Run(const std::wstring& update, Root& root, const std::vector<std::wstring>& names,
         char* buffer, char* medium) {
    // Stored in the caller's structure at once, so that the handle is closed there whichever step
    // fails.
    root.handle = OpenFolder(root.path);
    if (root.handle == INVALID_HANDLE_VALUE || !Identify(root.handle, root.serial, root.index))
        return false;
    root.device = DevicePath(root.handle);
    if (root.device.empty()) return false;
    // IsHeldFile relies on this ending, and a second separator would match no file.
    if (root.device.back() != L'\\') root.device += L'\\';

    // The temporary name must be free at the start; a leftover from an earlier run makes the copy
    // fail.
    const std::wstring manifest = L"verup.inf", copy = L"VUBENCH0.TMP";
    // The manifest joins the list for the space check only; the later loops go over the other
    // names, as it is copied first and renamed last.
    std::vector<std::wstring> all{manifest};
    all.insert(all.end(), names.begin(), names.end());
    // The benchmark's names lie in the root, so the root's flush is their folder's.
    if (!StillHeld(root) || !Fits(update, root, all) || !Remove(root, manifest) ||
        !::FlushFileBuffers(root.handle) ||
        !Copy(update + manifest, root, copy, true, buffer, medium) ||
        !::FlushFileBuffers(root.handle))
        return false;
    for (const std::wstring& name : names)
        if (!StillHeld(root) || !Copy(update + name, root, name, false, buffer, medium) ||
            !::FlushFileBuffers(root.handle))
            return false;
    // Comparison starts only after everything is written. The two blocks change roles here: the
    // aligned one given as medium takes the unbuffered reads.
    if (!StillHeld(root) || !ReadsBack(update + manifest, root, copy, medium, buffer)) return false;
    for (const std::wstring& name : names)
        if (!ReadsBack(update + name, root, name, medium, buffer)) return false;
    // The rename is the commit: before it the drive has no manifest under its final name, so an
    // interrupted run does not look complete.
    if (!Rename(root, copy, manifest) || !::FlushFileBuffers(root.handle)) return false;
    // A drive swapped during the last steps still turns the result into failure.
    return StillHeld(root);
}

}  // namespace

bool CopyLikeTheJob(const std::wstring& updateFolder, const std::wstring& root,
                    const std::vector<std::wstring>& names) {
    // Page-aligned blocks, as unbuffered reads want.
    auto* buffer = static_cast<char*>(
        ::VirtualAlloc(nullptr, 2 * kBlock, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!buffer) return false;
    Root held;
    held.path = root;
    // The second block starts 1 MiB into the allocation, so it is page-aligned as well.
    const bool ok = Run(updateFolder, held, names, buffer, buffer + kBlock);
    if (held.handle != INVALID_HANDLE_VALUE) ::CloseHandle(held.handle);
    ::VirtualFree(buffer, 0, MEM_RELEASE);
    return ok;
}

}  // namespace bench
