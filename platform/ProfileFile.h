#pragma once
// The system half of the profile files (win32/Profile.cpp or
// posix/Profile.cpp): a settings file read and replaced whole. Used only by
// Profile.cpp, which edits its lines.
#include <string>

namespace platform::profile_file {

// How a new file ends its lines: as the system's own editors do.
extern const char kLineEnd[];

enum class Read { Done, Missing, Unusable };

// The bytes of the regular file at path. Missing when nothing has that name;
// Unusable for anything else there (a folder, a FIFO, a device), a file that
// cannot be opened or read. Never waits on what it finds.
Read ReadWhole(const std::wstring& path, std::string& bytes);

// The file at path made to hold bytes, whole or not at all: they go to a new
// file in the same folder, which is flushed to the medium and then renamed
// over path in one step. On any failure the new file is removed and path
// holds what it held before. On Linux the new file takes the old one's
// permissions.
bool ReplaceWhole(const std::wstring& path, const std::string& bytes);

}  // namespace platform::profile_file
