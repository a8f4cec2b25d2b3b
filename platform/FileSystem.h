#pragma once
// Questions about paths that need no open file.
#include <string>

namespace platform {

// True when the file, folder or drive root exists (the existence test of the
// C runtime with mode 0).
bool PathExists(const std::wstring& path);

// Removes a file; false when it cannot be removed or is not there.
bool RemoveFile(const std::wstring& path);

}  // namespace platform
