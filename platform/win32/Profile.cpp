// Initialisation files through the system's profile functions, which change
// only the key they write.
#include "platform/win32/WindowsApi.h"

#include <vector>

#include "platform/Profile.h"

namespace platform {

namespace {

// No value in a file can hold this, so it tells a missing key from an empty one.
constexpr wchar_t kMissing[] = L"\x01";

}  // namespace

std::optional<std::wstring> ReadProfileString(const std::wstring& path, const std::wstring& section,
                                              const std::wstring& key) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                       static_cast<DWORD>(buffer.size()), path.c_str());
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
    return ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                        path.c_str()) != FALSE;
}

std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring&) {
    return programFolder;
}

}  // namespace platform
