// Settings files on Linux: read whole without blocking, replaced whole
// through a new file renamed over the old one (a link is followed to the file
// it names, which is the one replaced); and the folder they live in.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Profile.h"
#include "platform/ProfileFile.h"
#include "platform/posix/PosixApi.h"

namespace platform {

namespace {

bool ReadAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The file a path names, through any links; the path itself when it names none.
std::string FileNamed(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// A new file beside target, named after it and this process; -1 when none
// can be made. The number goes up past names that are taken.
int CreateTemporaryBeside(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        name = target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Folders of installed software: /usr and /opt hold what the system's
// package manager installs, read-only by the file system hierarchy's rules.
// What the program wrote there would outlive its package.
bool IsInstalledSoftwareFolder(const std::string& folder) {
    return folder.rfind("/usr/", 0) == 0 || folder.rfind("/opt/", 0) == 0;
}

}  // namespace

namespace profile_file {

const char kLineEnd[] = "\n";

Read ReadWhole(const std::wstring& path, std::string& bytes) {
    const int fd = posix::OpenRegularFile(posix::LocalPath(path), O_RDONLY);
    if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Unusable;
    const bool read = ReadAll(fd, bytes);
    ::close(fd);
    return read ? Read::Done : Read::Unusable;
}

bool ReplaceWhole(const std::wstring& path, const std::string& bytes) {
    const std::string target = FileNamed(posix::LocalPath(path));
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) return false;
    bool done = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
                ::fsync(fd) == 0;
    done = ::close(fd) == 0 && done;
    done = done && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) ::unlink(temporary.c_str());
    return done;
}

}  // namespace profile_file

std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring& programName) {
    const std::string local = posix::LocalPath(programFolder);
    if (!IsInstalledSoftwareFolder(local) && ::access(local.c_str(), W_OK) == 0)
        return programFolder;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const passwd* user = ::getpwuid(::geteuid());
    if (!home || !home[0]) home = user ? user->pw_dir : nullptr;
    std::string base;
    if (configHome && configHome[0] == '/')
        base = configHome;
    else if (home && home[0])
        base = std::string(home) + "/.config";
    else
        return {};
    const std::string folder = base + "/" + posix::LocalPath(programName);
    ::mkdir(base.c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return posix::WidePath(folder + "/");
}

}  // namespace platform
