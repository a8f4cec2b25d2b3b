#pragma once
// Windows-style wide paths as Linux paths: UTF-8, backslashes made slashes.
#include <string>

namespace platform::posix {

std::string LocalPath(const std::wstring& path);

}  // namespace platform::posix
