#pragma once
// The decisions about removable volumes on Linux, over plain data: which
// mounts are removable volumes, the drive letters they get (E: onward, in
// mount order) and the arrivals and removals between two mount tables. The
// system half (MountTable.h, BlockDevices.h) fills the data in.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::posix {

// One line of the kernel's mount table.
struct MountedFileSystem {
    int id = 0;
    std::string source;  // the device or the file system's own name
    std::string target;  // the mount point
    std::string fsType;
    unsigned major = 0;
    unsigned minor = 0;
};

// What udev knows of the block device behind a mount.
struct BlockDevice {
    std::string name;                               // kernel name: sdb1, loop0, dm-0
    bool removable = false;                         // the disk's removable flag
    std::vector<std::string> parentSubsystems;      // nearest first: scsi, usb, pci
    std::map<std::string, std::string> properties;  // DEVNAME, ID_BUS, ID_FS_LABEL
};

// A removable volume: where it is mounted and the name its file system gives.
struct Volume {
    int mountId = 0;
    std::string mountPoint;
    std::string label;
    std::string device;  // the block device's node, empty for none
};

// The block device of a mount's device number, if there is one.
using BlockDeviceLookup = std::optional<BlockDevice> (*)(unsigned major, unsigned minor);

// Whether the mount is a removable volume: mounted below /media or /run/media
// (where desktops mount removable media), or its block device is removable or
// sits on usb, mmc, memstick or firewire. Never the root file system, a
// device-mapper, zram or optical device, nor a loop device outside those folders.
bool IsRemovableVolume(const MountedFileSystem& mount, const BlockDevice* device);

// The removable volumes of a mount table, in mount order: one per mount point
// (the mount on top), none on the root file system's device.
std::vector<Volume> RemovableVolumes(const std::vector<MountedFileSystem>& table,
                                     BlockDeviceLookup lookup);

// Drive letters for the removable volumes, E: to Z:, the lowest free letter
// to each new volume. A letter whose volume went keeps its mount point until
// another volume takes it, so that the removal can still be named.
class DriveLetters {
public:
    struct Change {
        unsigned event;  // kDeviceArrival or kDeviceRemoveComplete
        wchar_t letter;
    };

    // One step from the volumes lettered now towards volumes: a removal of a
    // volume that went (first), else an arrival of a new one, in the order
    // of volumes; none once both agree. Each step is applied before it is
    // returned, so the letters describe the system as each change reports it.
    std::optional<Change> NextChange(const std::vector<Volume>& volumes);

    std::uint32_t Mask() const;
    // The mount point of the letter's volume with a final '/' (also for a
    // volume that went), or empty.
    std::string Root(wchar_t letter) const;
    // The present volume whose root this is.
    const Volume* Present(const std::string& root) const;
    // The volume whose root this is, present or gone.
    const Volume* Known(const std::string& root) const;
    // Gives the present volume of that mount and device the label, when it
    // has none yet; the letter whose name to show (VolumeDisplayName)
    // changed by it, or none.
    std::optional<wchar_t> Relabel(int mountId, const std::string& device,
                                   const std::string& label);

private:
    struct Slot {
        Volume volume;
        bool present = false;
    };
    static constexpr int kFirstLetter = 4;  // E
    std::array<std::optional<Slot>, 26> slots_;
};

// The name of a volume beside its root in the drive list: its label, unless
// it is empty or already the last part of the mount point (as desktops name
// their mount points).
std::string VolumeDisplayName(const Volume& volume);

}  // namespace platform::posix
