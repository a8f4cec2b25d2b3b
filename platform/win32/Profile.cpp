// Settings files on Win32, read and written by the program itself rather than
// by the system's profile functions: those rewrite the file in place, and on
// a full disk (measured under Wine) report success with the file cut short.
// A write goes to a new file beside the old one, flushed, then moved over it
// in one step. Only a regular file on disk is read or replaced: a folder, a
// pipe or a device at the path, or a file that cannot be opened for reading
// (another program holds it without sharing), reads as no file and makes a
// write fail.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <string>

#include "platform/Profile.h"
#include "platform/ProfileFile.h"
#include "platform/win32/OwnedHandle.h"
#include "platform/win32/SystemPath.h"

namespace platform {

namespace {

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool ReadAll(HANDLE file, std::string& bytes) {
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD put = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

// A new file beside path, named after it and this process; invalid when none
// can be made. The number goes up past names that are taken (a name that a
// dangling link holds counts as taken).
HANDLE CreateTemporaryBeside(const std::wstring& path, std::wstring& name) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        name = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(attempt) + L".tmp";
        const HANDLE file = ::CreateFileW(SystemPath(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = ::GetLastError();
        if (file != INVALID_HANDLE_VALUE ||
            (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Whether the program may make files in the folder: one is made there and
// gone again as its handle closes.
bool CanMakeFilesIn(const std::wstring& folder) {
    const std::wstring probe = folder + L"~" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const OwnedHandle file(
        ::CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.Valid();
}

constexpr DWORD kFolderAsItIsNow = 0;  // SHGFP_TYPE_CURRENT: where the user has moved it

}  // namespace

namespace profile_file {

const char kLineEnd[] = "\r\n";

Read ReadWhole(const std::wstring& path, std::string& bytes) {
    const std::wstring systemPath = SystemPath(path);
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsMissing(::GetLastError()) ? Read::Missing : Read::Unusable;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Read::Unusable;
    const OwnedHandle file(::CreateFileW(systemPath.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return Read::Unusable;
    return ReadAll(file.Get(), bytes) ? Read::Done : Read::Unusable;
}

bool ReplaceWhole(const std::wstring& path, const std::string& bytes) {
    std::wstring temporary;
    OwnedHandle file(CreateTemporaryBeside(path, temporary));
    if (!file.Valid()) return false;
    bool done = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get());
    file.Reset();
    done = done && ::MoveFileExW(SystemPath(temporary).c_str(), SystemPath(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) ::DeleteFileW(SystemPath(temporary).c_str());
    return done;
}

}  // namespace profile_file

// Beside the program where it may make files (a portable folder); else in
// the user's local application data (not roamed: the choice belongs to this
// PC's copy of the program), as under Program Files, which an unelevated
// program may not write.
std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring& programName) {
    if (CanMakeFilesIn(programFolder)) return programFolder;
    wchar_t base[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  kFolderAsItIsNow, base)))
        return {};
    const std::wstring folder = std::wstring(base) + L"\\" + programName;
    if (!::CreateDirectoryW(SystemPath(folder).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
        return {};
    return folder + L"\\";
}

}  // namespace platform
