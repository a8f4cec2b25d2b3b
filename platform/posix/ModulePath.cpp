// The path of the running executable on Linux, from /proc/self/exe.
#include <unistd.h>

#include <climits>

#include "platform/ModulePath.h"

namespace platform {

std::wstring ModuleFileName() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= 260) return {};
    return std::wstring(path, path + length);
}

}  // namespace platform
