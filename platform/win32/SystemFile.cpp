// Files on Windows: CreateFileW with share mode 0 is the "no sharing" open
// (FILE_SHARE_READ once reads are shared).
#include "platform/SystemFile.h"

#include "platform/win32/WindowsApi.h"

#include "platform/win32/SystemPath.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace platform::system_file {

namespace {

std::atomic<bool> readsShared{false};

FileErrorCause CauseOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileErrorCause::DiskFull;
    case ERROR_FILE_NOT_FOUND: return FileErrorCause::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return FileErrorCause::BadPath;
    case ERROR_TOO_MANY_OPEN_FILES: return FileErrorCause::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileErrorCause::AccessDenied;
    case ERROR_INVALID_HANDLE: return FileErrorCause::InvalidFile;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE: return FileErrorCause::BadSeek;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY: return FileErrorCause::HardIO;
    case ERROR_SHARING_VIOLATION: return FileErrorCause::SharingViolation;
    case ERROR_LOCK_VIOLATION: return FileErrorCause::LockViolation;
    case ERROR_HANDLE_EOF: return FileErrorCause::EndOfFile;
    default: return FileErrorCause::Generic;
    }
}

[[noreturn]] void ThrowLastError() { throw FileError(CauseOf(::GetLastError())); }

HANDLE Native(Handle file) { return reinterpret_cast<HANDLE>(file); }

// One system call moves at most a DWORD's worth of bytes.
DWORD ChunkOf(std::size_t count) {
    return static_cast<DWORD>(std::min<std::size_t>(count, std::numeric_limits<DWORD>::max()));
}

LARGE_INTEGER Large(std::int64_t value) {
    LARGE_INTEGER large;
    large.QuadPart = value;
    return large;
}

}  // namespace

void ShareReads() { readsShared = true; }

Handle Open(const std::wstring& path) {
    const HANDLE file =
        ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, readsShared ? FILE_SHARE_READ : 0,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kNoHandle;
    return reinterpret_cast<Handle>(file);
}

void* AllocateMediumBuffer(std::size_t count) {
    // Whole pages, so aligned to every sector size.
    return ::VirtualAlloc(nullptr, count, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeMediumBuffer(void* buffer) {
    if (buffer) ::VirtualFree(buffer, 0, MEM_RELEASE);
}

std::size_t Read(Handle file, void* buffer, std::size_t count) {
    DWORD got = 0;
    if (!::ReadFile(Native(file), buffer, ChunkOf(count), &got, nullptr)) ThrowLastError();
    return got;
}

std::size_t Write(Handle file, const void* data, std::size_t count) {
    DWORD put = 0;
    if (!::WriteFile(Native(file), data, ChunkOf(count), &put, nullptr)) ThrowLastError();
    return put;
}

void Sync(Handle file) {
    if (!::FlushFileBuffers(Native(file))) ThrowLastError();
}

void Close(Handle file) {
    if (!::CloseHandle(Native(file))) ThrowLastError();
}

std::uint64_t Position(Handle file) {
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(Native(file), Large(0), &position, FILE_CURRENT)) ThrowLastError();
    return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t Length(Handle file) {
    LARGE_INTEGER length;
    if (!::GetFileSizeEx(Native(file), &length)) ThrowLastError();
    return static_cast<std::uint64_t>(length.QuadPart);
}

void MoveBy(Handle file, std::int64_t offset) {
    if (!::SetFilePointerEx(Native(file), Large(offset), nullptr, FILE_CURRENT)) ThrowLastError();
}

void IdentityOf(Handle file, std::uint64_t& volume, std::uint64_t& index) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(Native(file), &info)) ThrowLastError();
    volume = info.dwVolumeSerialNumber;
    index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

}  // namespace platform::system_file
