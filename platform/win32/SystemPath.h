#pragma once
// Paths as the wide file functions take them.
#include <string>

namespace platform {

// The path itself when it is shorter than MAX_PATH or relative; an absolute
// longer one in its \\?\ form (made whole first, since that form takes the
// path as it stands), which the file functions take at any length.
std::wstring SystemPath(const std::wstring& path);

}  // namespace platform
