// Initialisation files through the system's profile functions, which change
// only the key they write. Only a regular file goes to them: a folder, a pipe
// or a device at the path, or a file that cannot be opened for reading,
// reads as no file and makes a write fail.
#include "platform/win32/WindowsApi.h"

#include <vector>

#include "platform/Profile.h"
#include "platform/win32/SystemPath.h"

namespace platform {

namespace {

// No value in a file can hold this, so it tells a missing key from an empty one.
constexpr wchar_t kMissing[] = L"\x01";

// The profile functions take paths shorter than MAX_PATH only: a longer one
// goes in with its folder's short (8.3) form, which names the same folder.
// Should even that be too long, the call fails and writes nothing elsewhere.
std::wstring ProfilePath(const std::wstring& path) {
    const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
    if (path.size() < MAX_PATH || nameStart == 0) return path;
    const std::wstring folder = SystemPath(path.substr(0, nameStart));
    std::wstring shortFolder(folder.size() + 1, L'\0');
    const DWORD length = ::GetShortPathNameW(folder.c_str(), shortFolder.data(),
                                             static_cast<DWORD>(shortFolder.size()));
    if (length == 0 || length >= shortFolder.size()) return path;
    shortFolder.resize(length);
    // Back from the \\?\ form, which the profile functions do not take.
    if (shortFolder.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        shortFolder.replace(0, 8, L"\\\\");
    else if (shortFolder.compare(0, 4, L"\\\\?\\") == 0)
        shortFolder.erase(0, 4);
    return shortFolder + path.substr(nameStart);
}

enum class FileKind { Regular, Missing, Other };

FileKind KindOfFile(const std::wstring& path) {
    const std::wstring systemPath = SystemPath(path);
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing ? FileKind::Missing : FileKind::Other;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return FileKind::Other;
    const HANDLE file = ::CreateFileW(systemPath.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::Other;
    const bool onDisk = ::GetFileType(file) == FILE_TYPE_DISK;
    ::CloseHandle(file);
    return onDisk ? FileKind::Regular : FileKind::Other;
}

}  // namespace

std::optional<std::wstring> ReadProfileString(const std::wstring& path, const std::wstring& section,
                                              const std::wstring& key) {
    if (KindOfFile(path) != FileKind::Regular) return std::nullopt;
    const std::wstring file = ProfilePath(path);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                       static_cast<DWORD>(buffer.size()), file.c_str());
        if (length + 1 < buffer.size()) {
            std::wstring value(buffer.data(), length);
            if (value == kMissing) return std::nullopt;
            return value;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool WriteProfileString(const std::wstring& path, const std::wstring& section,
                        const std::wstring& key, const std::wstring& value) {
    if (KindOfFile(path) == FileKind::Other) return false;
    return ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                        ProfilePath(path).c_str()) != FALSE;
}

std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring&) {
    return programFolder;
}

}  // namespace platform
