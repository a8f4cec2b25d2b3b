#pragma once
// What the eject on Linux decides from UDisks2's answers, as plain data and
// pure functions: which block object is the held volume, what to do with its
// drive once it is unmounted, and what an error of a call means.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Eject.h"

namespace platform::posix {

// A block device as UDisks2 describes it (org.freedesktop.UDisks2.Block and
// .Filesystem of one object).
struct UdisksBlock {
    std::string object;
    std::uint64_t deviceNumber = 0;        // Block.DeviceNumber: the kernel's dev_t
    std::string drive = "/";               // Block.Drive; "/" when it has none (a loop device)
    std::vector<std::string> mountPoints;  // Filesystem.MountPoints, without their NUL
};

// A drive (org.freedesktop.UDisks2.Drive).
struct UdisksDrive {
    std::string object;
    bool mediaRemovable = false;
    bool mediaAvailable = false;
    bool canPowerOff = false;
};

struct UdisksObjects {
    std::vector<UdisksBlock> blocks;
    std::vector<UdisksDrive> drives;
};

// The block of that device mounted at the mount point, or null.
const UdisksBlock* BlockMountedAt(const UdisksObjects& objects, std::uint64_t device,
                                  const std::string& mountPoint);
// The block's drive, or null when it has none or UDisks2 did not list it.
const UdisksDrive* DriveOf(const UdisksObjects& objects, const UdisksBlock& block);

// What follows a successful unmount: the medium ejected from its drive when it
// can be taken out, else the drive powered off where it can be, else nothing.
enum class DriveStep { Eject, PowerOff, Nothing };
DriveStep StepAfterUnmount(const UdisksDrive* drive);

// What the error of the unmount call means: Ejected for a volume that is not
// mounted any more, InUse for a busy one, NotAllowed for every refusal of the
// authority, NoWay for anything else.
EjectAnswer AnswerOfUnmountError(const std::string& errorName);
// Whether an error of the bus means that no UDisks2 runs there.
bool MeansNoUdisks(const std::string& errorName);

}  // namespace platform::posix
