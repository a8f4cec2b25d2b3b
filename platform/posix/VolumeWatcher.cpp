// The volume watcher on Linux: the mount table through libmount's monitor,
// the labels from the threads that read them (LabelProbes.h), the letters
// from the drives (Volumes.h).
#include "platform/VolumeWatcher.h"

#include "platform/Drives.h"
#include "platform/posix/LabelProbes.h"
#include "platform/posix/MountTable.h"
#include "platform/posix/Volumes.h"

namespace platform {

struct VolumeWatcher::Impl {
    posix::MountWatcher mounts;
};

VolumeWatcher::VolumeWatcher() : impl_(std::make_unique<Impl>()) {
    LogicalDriveMask();  // the letters are read the first time they are asked
}

VolumeWatcher::~VolumeWatcher() = default;

int VolumeWatcher::MountsFd() const { return impl_->mounts.Fd(); }

bool VolumeWatcher::TakeMountChanges() { return impl_->mounts.TakeChanges(); }

int VolumeWatcher::LabelsFd() const { return posix::ProbedLabelsFd(); }

void VolumeWatcher::UpdateDrives(const VolumeNotify& notify) { posix::UpdateDrives(notify); }

void VolumeWatcher::UpdateLabels(const VolumeNotify& notify) { posix::UpdateLabels(notify); }

}  // namespace platform
