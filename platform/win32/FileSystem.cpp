#include "platform/FileSystem.h"

#include "platform/win32/WindowsApi.h"

#include <io.h>

#include "platform/win32/SystemPath.h"

namespace platform {

bool PathExists(const std::wstring& path) { return ::_waccess_s(SystemPath(path).c_str(), 0) == 0; }

bool RemoveFile(const std::wstring& path) {
    return ::DeleteFileW(SystemPath(path).c_str()) != FALSE;
}

}  // namespace platform
