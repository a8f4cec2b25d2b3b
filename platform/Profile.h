#pragma once
// Initialisation (profile) files: sections of key = value lines. A write
// changes only its own key; other sections, keys and comments stay as they are.
// Only a regular file counts: anything else at the path (a folder, a FIFO, a
// device), or a file that cannot be read, reads as no file and a write to it
// fails; neither ever waits on it.
#include <optional>
#include <string>

namespace platform {

// The value of key in section, or none when the file, section or key is missing.
std::optional<std::wstring> ReadProfileString(const std::wstring& path, const std::wstring& section,
                                              const std::wstring& key);

// Sets key in section to value, creating the file, section or key as needed;
// false, writing nothing anywhere, for an empty path.
bool WriteProfileString(const std::wstring& path, const std::wstring& section,
                        const std::wstring& key, const std::wstring& value);

// The folder of the program's settings file: the program's own folder
// (ending in a separator) when the program may write there, as a portable
// folder; otherwise the user's own (on Linux $XDG_CONFIG_HOME/programName/),
// made if needed. Empty when the user has no such folder that can be made:
// installed software's folder is never written in its place.
std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring& programName);

}  // namespace platform
