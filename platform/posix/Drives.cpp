// Drives on Linux: removable volumes lettered E: onward in mount order; a
// drive's root is its mount point.
#include "platform/Drives.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/BlockDevices.h"
#include "platform/posix/MountTable.h"
#include "platform/posix/PosixApi.h"
#include "platform/posix/Volumes.h"

namespace platform {

namespace {

std::vector<posix::Volume> CurrentVolumes() {
    std::vector<posix::Volume> volumes =
        posix::RemovableVolumes(posix::ReadMountTable(), posix::BlockDeviceOf);
    for (posix::Volume& volume : volumes)
        if (volume.label.empty() && !volume.device.empty())
            volume.label = posix::FileSystemLabel(volume.device);
    return volumes;
}

// Lettered from the mount table when first asked, then only by UpdateDrives.
posix::DriveLetters& Letters() {
    static posix::DriveLetters letters = [] {
        posix::DriveLetters initial;
        const std::vector<posix::Volume> volumes = CurrentVolumes();
        while (initial.NextChange(volumes)) {
        }
        return initial;
    }();
    return letters;
}

}  // namespace

std::uint32_t LogicalDriveMask() { return Letters().Mask(); }

std::wstring DriveRoot(wchar_t letter) {
    const std::string root = Letters().Root(letter);
    return root.empty() ? std::wstring{letter, L':', L'\\'} : posix::WidePath(root);
}

unsigned DriveType(const std::wstring& root) {
    return Letters().Present(posix::LocalPath(root)) ? kDriveRemovable : kDriveNoRootDir;
}

bool DriveReady(const std::wstring& root) {
    std::string path = posix::LocalPath(root);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::vector<posix::Volume> volumes =
        posix::RemovableVolumes(posix::ReadMountTable(), posix::BlockDeviceOf);
    if (std::none_of(volumes.begin(), volumes.end(),
                     [&](const posix::Volume& volume) { return volume.mountPoint == path; }))
        return false;
    // A file system whose server has gone (FUSE: "transport endpoint is not
    // connected") fails here, although stat may still answer from the cache.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct statvfs info {};
    const bool answers = ::fstatvfs(fd, &info) == 0;
    ::close(fd);
    return answers;
}

std::wstring VolumeName(const std::wstring& root) {
    const posix::Volume* volume = Letters().Known(posix::LocalPath(root));
    return volume ? posix::WidePath(posix::VolumeDisplayName(*volume)) : std::wstring();
}

void posix::UpdateDrives(const VolumeNotify& notify) {
    const std::vector<Volume> volumes = CurrentVolumes();
    while (const std::optional<DriveLetters::Change> change = Letters().NextChange(volumes))
        notify(change->event, 1u << (change->letter - L'A'));
}

}  // namespace platform
