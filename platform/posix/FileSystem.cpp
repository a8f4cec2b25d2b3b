#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/PosixApi.h"

namespace platform {

// stat rather than access: a FUSE file system whose server has gone still
// passes access(F_OK) once the kernel has learnt that it has no access check.
bool PathExists(const std::wstring& path) {
    struct stat status {};
    return ::stat(posix::LocalPath(path).c_str(), &status) == 0;
}

bool RemoveFile(const std::wstring& path) { return ::unlink(posix::LocalPath(path).c_str()) == 0; }

}  // namespace platform
