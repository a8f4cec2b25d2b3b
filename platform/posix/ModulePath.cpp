// The path of the running executable on Linux, from /proc/self/exe.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/ModulePath.h"
#include "platform/posix/PosixApi.h"

namespace platform {

std::wstring ModuleFileName() {
    // The buffer grows until the link fits: a path cut short names no file.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0) return {};
        if (static_cast<std::size_t>(length) < path.size())
            return posix::WidePath(path.substr(0, static_cast<std::size_t>(length)));
        path.resize(path.size() * 2);
    }
}

bool ModuleLiesOn(const HeldVolume& volume) {
    struct stat module {};
    return !volume.root.empty() && ::stat("/proc/self/exe", &module) == 0 &&
           static_cast<std::uint64_t>(module.st_dev) == volume.device;
}

}  // namespace platform
