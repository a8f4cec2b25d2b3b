#include "platform/FileSystem.h"

#include <unistd.h>

#include "platform/posix/PosixApi.h"

namespace platform {

bool PathExists(const std::wstring& path) {
    return ::access(posix::LocalPath(path).c_str(), F_OK) == 0;
}

bool RemoveFile(const std::wstring& path) { return ::unlink(posix::LocalPath(path).c_str()) == 0; }

}  // namespace platform
