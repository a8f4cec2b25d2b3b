#include "platform/FileSystem.h"

#include <unistd.h>

#include "platform/posix/PosixApi.h"

namespace platform {

bool PathExists(const std::wstring& path) {
    return ::access(posix::LocalPath(path).c_str(), F_OK) == 0;
}

}  // namespace platform
