#pragma once
// Initialisation (profile) files: sections of key = value lines. A write
// changes only its own key; other sections, keys and comments stay as they are.
#include <optional>
#include <string>

namespace platform {

// The value of key in section, or none when the file, section or key is missing.
std::optional<std::wstring> ReadProfileString(const std::wstring& path, const std::wstring& section,
                                              const std::wstring& key);

// Sets key in section to value, creating the file, section or key as needed.
bool WriteProfileString(const std::wstring& path, const std::wstring& section,
                        const std::wstring& key, const std::wstring& value);

}  // namespace platform
