#include "platform/FileSystem.h"

#include <io.h>

namespace platform {

bool PathExists(const std::wstring& path) { return ::_waccess_s(path.c_str(), 0) == 0; }

}  // namespace platform
