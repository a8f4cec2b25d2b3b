/*
 * Gives the process its own mount table with a tmpfs over /media, stopping at the first failed
 * step.
 */
#include "support/MountNamespace.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testing_support {

std::string EnterPrivateMediaNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    // Must precede the tmpfs mount, which shared propagation would pass on to the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private propagation: ") + std::strerror(errno);
    if (::mount("ut-media", "/media", "tmpfs", 0, "size=8m,mode=0755") != 0)
        return std::string("tmpfs on /media: ") + std::strerror(errno);
    return {};
}

}  // namespace testing_support
