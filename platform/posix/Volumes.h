#pragma once
// The removable volumes behind platform/Drives.h on Linux. The drive letters
// follow the mount table only when an event loop calls UpdateDrives, after
// the watcher reported a change and the table settled (VolumeWatcher.h);
// each change then reaches notify as Windows sends WM_DEVICECHANGE. The
// letters are taken from the table the first time a drive function is asked,
// so a watcher should ask one (LogicalDriveMask) when it starts. A volume
// that udev names no label arrives without one; its label is read from the
// device on another thread (LabelProbes.h), and UpdateLabels, called once
// ProbedLabelsFd() is readable, gives it to the volume.
#include <optional>
#include <string>
#include <vector>

#include "platform/VolumeWatcher.h"
#include "platform/posix/VolumeRules.h"

namespace platform::posix {

// On the thread that asks the drive functions (the user-interface thread).
void UpdateDrives(const VolumeNotify& notify);
// The same thread: the labels read meanwhile given to their volumes, and
// kVolumeNameFound for each letter whose volume's name to show changed.
void UpdateLabels(const VolumeNotify& notify);

// A drive's root as the mount table names its mount point: no '/' at the end.
std::string MountPointOf(const std::wstring& root);
// The removable volume mounted at the mount point now, by the table given
// (ReadMountTable), if there is one: the rule of DriveReady, which the held
// destination applies again.
std::optional<Volume> RemovableVolumeAt(std::vector<MountedFileSystem> table,
                                        const std::string& mountPoint);

}  // namespace platform::posix
