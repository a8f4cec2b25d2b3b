// Drives on Linux: removable volumes lettered E: onward in mount order; a
// drive's root is its mount point.
#include "platform/Drives.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "platform/posix/BlockDevices.h"
#include "platform/posix/LabelProbes.h"
#include "platform/posix/MountTable.h"
#include "platform/posix/PosixApi.h"
#include "platform/posix/Volumes.h"

namespace platform {

namespace {

std::vector<posix::Volume> CurrentVolumes() {
    return posix::RemovableVolumes(posix::ReadMountTable(), posix::BlockDeviceOf);
}

// One step of letters towards volumes; an arriving volume without a label
// has it read from its device meanwhile.
std::optional<posix::DriveLetters::Change> NextChange(posix::DriveLetters& letters,
                                                      const std::vector<posix::Volume>& volumes) {
    const std::optional<posix::DriveLetters::Change> change = letters.NextChange(volumes);
    if (change && change->event == kDeviceArrival) {
        const posix::Volume* volume = letters.Present(letters.Root(change->letter));
        if (volume && volume->label.empty() && !volume->device.empty())
            posix::ProbeLabel(volume->mountId, volume->device);
    }
    return change;
}

std::uint32_t Bit(wchar_t letter) { return 1u << (letter - L'A'); }

// Lettered from the mount table when first asked, then only by UpdateDrives.
posix::DriveLetters& Letters() {
    static posix::DriveLetters letters = [] {
        posix::DriveLetters initial;
        const std::vector<posix::Volume> volumes = CurrentVolumes();
        while (NextChange(initial, volumes)) {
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

namespace {

// How long the window waits for a drive's file system to answer.
constexpr int kAnswerWaitMs = 2000;

// Whether the file system at path answers, asked on a thread of its own and
// waited for kAnswerWaitMs at most: a medium whose reader hangs must not hang
// the window that asks. A file system whose server has gone (FUSE:
// "transport endpoint is not connected") fails at once, although stat may
// still answer from the cache.
bool AnswersSoon(const std::string& path) {
    std::promise<bool> answered;
    std::future<bool> answer = answered.get_future();
    std::thread([answered = std::move(answered), path]() mutable {
        bool answers = false;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            struct statvfs info {};
            answers = ::fstatvfs(fd, &info) == 0;
            ::close(fd);
        }
        answered.set_value(answers);
    }).detach();
    return answer.wait_for(std::chrono::milliseconds(kAnswerWaitMs)) == std::future_status::ready &&
           answer.get();
}

}  // namespace

bool DriveReady(const std::wstring& root) {
    const std::string path = posix::MountPointOf(root);
    return posix::RemovableVolumeAt(posix::ReadMountTable(), path) && AnswersSoon(path);
}

// Only the entries that decide it are classified: the root file system's
// (whose device is never listed) and those on that mount point (the last
// hides the others); udev is asked of them alone, not of every mount.
std::optional<posix::Volume> posix::RemovableVolumeAt(std::vector<MountedFileSystem> table,
                                                      const std::string& mountPoint) {
    table.erase(std::remove_if(table.begin(), table.end(),
                               [&](const MountedFileSystem& m) {
                                   return m.target != "/" && m.target != mountPoint;
                               }),
                table.end());
    const std::vector<Volume> volumes = RemovableVolumes(table, BlockDeviceOf);
    const auto volume = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& found) {
        return found.mountPoint == mountPoint;
    });
    if (volume == volumes.end()) return std::nullopt;
    return *volume;
}

std::string posix::MountPointOf(const std::wstring& root) {
    std::string path = LocalPath(root);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::wstring RootText(const std::wstring& root) { return posix::PathText(root); }

std::wstring VolumeName(const std::wstring& root) {
    const posix::Volume* volume = Letters().Known(posix::LocalPath(root));
    return volume ? posix::PathText(posix::WidePath(posix::VolumeDisplayName(*volume)))
                  : std::wstring();
}

std::uint64_t DriveBytes(const std::wstring& root) {
    struct statvfs info {};
    if (::statvfs(posix::MountPointOf(root).c_str(), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
}

void posix::UpdateDrives(const VolumeNotify& notify) {
    const std::vector<Volume> volumes = CurrentVolumes();
    while (const std::optional<DriveLetters::Change> change = NextChange(Letters(), volumes))
        notify(change->event, Bit(change->letter));
}

void posix::UpdateLabels(const VolumeNotify& notify) {
    for (const ProbedLabel& probed : TakeProbedLabels())
        if (const std::optional<wchar_t> letter =
                Letters().Relabel(probed.mountId, probed.device, probed.label))
            notify(kVolumeNameFound, Bit(*letter));
}

}  // namespace platform
