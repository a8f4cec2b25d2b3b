// The eject on Linux: UDisks2 on the system bus (sd-bus), the desktop's own
// way. The held volume's block object is the one whose DeviceNumber is the
// held folder's device and whose MountPoints hold its mount point; it is
// unmounted without asking the user anything, and its drive then ejected or
// powered off. Without a system bus or a UDisks2 on it, root unmounts the
// volume itself. Never forced, never lazy: a forced unmount reports success
// while a file is still open on the stick, a lazy one leaves it writable.
//
// A device mounted at another folder as well (by hand, or by another tool)
// is in use there: nothing is unmounted and the answer is InUse. Its other
// mounts are not ours to take away: whoever made one may be working in it,
// and unmounting them one by one could end half done (the chosen mount gone,
// a busy one left). The system's own Eject then ejects the whole drive under
// the user's eyes. Both ways unmount one mount point only, so the mount
// table is read again afterwards: the stick counts as ejected only once it
// shows no mount of the device at all.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/Eject.h"
#include "platform/posix/MountTable.h"
#include "platform/posix/PosixApi.h"
#include "platform/posix/Udisks.h"
#include "platform/posix/Volumes.h"

namespace platform {

namespace {

constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystem = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";

using Deadline = std::chrono::steady_clock::time_point;

struct CloseBus {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct UnrefMessage {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, CloseBus>;
using Message = std::unique_ptr<sd_bus_message, UnrefMessage>;

// A call's outcome: its reply, or the name of its error ("" with a reply).
struct Reply {
    Message message;
    std::string error;
    bool timedOut = false;
};

std::uint64_t MicrosecondsLeft(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<std::uint64_t>(std::max<std::int64_t>(left.count(), 1));
}

// Calls the method with the options that forbid asking the user anything (a
// dialog of the authority's agent), or with no arguments at all.
Reply Call(sd_bus* bus, const std::string& object, const char* interface, const char* method,
           bool withOptions, Deadline deadline) {
    Reply reply;
    sd_bus_message* call = nullptr;
    int result =
        sd_bus_message_new_method_call(bus, &call, kService, object.c_str(), interface, method);
    const Message owned(call);
    if (result >= 0 && withOptions)
        result = sd_bus_message_append(call, "a{sv}", 1, "auth.no_user_interaction", "b", 1);
    if (result < 0) {
        reply.error = "bus";
        return reply;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* answer = nullptr;
    result = sd_bus_call(bus, call, MicrosecondsLeft(deadline), &error, &answer);
    reply.message.reset(answer);
    if (result < 0) {
        reply.error = error.name ? error.name : "bus";
        reply.timedOut = result == -ETIMEDOUT;
    }
    sd_bus_error_free(&error);
    return reply;
}

// Reads one property's variant of the interfaces the eject needs into the
// object's record, and skips every other.
int ReadProperty(sd_bus_message* m, const std::string& interface, const std::string& name,
                 posix::UdisksBlock& block, posix::UdisksDrive& drive) {
    int flag = 0;
    if (interface == kBlock && name == "DeviceNumber")
        return sd_bus_message_read(m, "v", "t", &block.deviceNumber);
    if (interface == kBlock && name == "Drive") {
        const char* path = nullptr;
        const int r = sd_bus_message_read(m, "v", "o", &path);
        if (r >= 0 && path) block.drive = path;
        return r;
    }
    if (interface == kFilesystem && name == "MountPoints") {
        int r = sd_bus_message_enter_container(m, 'v', "aay");
        if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "ay");
        const void* bytes = nullptr;
        std::size_t size = 0;
        while (r >= 0 && (r = sd_bus_message_read_array(m, 'y', &bytes, &size)) > 0) {
            std::string point(static_cast<const char*>(bytes), size);
            if (!point.empty() && point.back() == '\0') point.pop_back();
            block.mountPoints.push_back(point);
        }
        if (r >= 0) r = sd_bus_message_exit_container(m);
        if (r >= 0) r = sd_bus_message_exit_container(m);
        return r;
    }
    bool* target = nullptr;
    if (interface == kDrive && name == "MediaRemovable") target = &drive.mediaRemovable;
    if (interface == kDrive && name == "MediaAvailable") target = &drive.mediaAvailable;
    if (interface == kDrive && name == "CanPowerOff") target = &drive.canPowerOff;
    if (!target) return sd_bus_message_skip(m, "v");
    const int r = sd_bus_message_read(m, "v", "b", &flag);
    *target = flag != 0;
    return r;
}

// The blocks and drives of GetManagedObjects' a{oa{sa{sv}}}; false when the
// reply does not read as that.
bool ReadObjects(sd_bus_message* m, posix::UdisksObjects& objects) {
    int r = sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}");
    while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}")) > 0) {
        const char* path = nullptr;
        posix::UdisksBlock block;
        posix::UdisksDrive drive;
        bool isBlock = false;
        bool isDrive = false;
        r = sd_bus_message_read(m, "o", &path);
        if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "{sa{sv}}");
        while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sa{sv}")) > 0) {
            const char* interface = nullptr;
            r = sd_bus_message_read(m, "s", &interface);
            if (r < 0) break;
            const std::string interfaceName = interface;
            isBlock = isBlock || interfaceName == kBlock;
            isDrive = isDrive || interfaceName == kDrive;
            r = sd_bus_message_enter_container(m, 'a', "{sv}");
            while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
                const char* name = nullptr;
                r = sd_bus_message_read(m, "s", &name);
                if (r >= 0) r = ReadProperty(m, interfaceName, name, block, drive);
                if (r >= 0) r = sd_bus_message_exit_container(m);
            }
            if (r >= 0) r = sd_bus_message_exit_container(m);
            if (r >= 0) r = sd_bus_message_exit_container(m);
        }
        if (r >= 0) r = sd_bus_message_exit_container(m);
        if (r >= 0) r = sd_bus_message_exit_container(m);
        if (r < 0) break;
        if (isBlock) {
            block.object = path;
            objects.blocks.push_back(std::move(block));
        }
        if (isDrive) {
            drive.object = path;
            objects.drives.push_back(std::move(drive));
        }
    }
    return r >= 0;
}

// Whether the device is a block device of the kernel (a stick, a loop
// device), not the anonymous device of a memory or FUSE file system.
bool IsBlockDevice(std::uint64_t device) {
    const std::string node =
        "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    struct stat info {};
    return ::stat(node.c_str(), &info) == 0;
}

// Whether the mount table shows a mount of the device, other than at the
// mount point given (none left out when it is empty).
bool MountedElsewhere(std::uint64_t device, const std::string& mountPoint = {}) {
    const std::vector<posix::MountedFileSystem> table = posix::ReadMountTable();
    return std::any_of(table.begin(), table.end(), [&](const posix::MountedFileSystem& m) {
        return makedev(m.major, m.minor) == device && m.target != mountPoint;
    });
}

// What the unmount of one mount point means for the stick: Ejected only
// once no mount of the device is left.
EjectAnswer AfterUnmount(std::uint64_t device) {
    return MountedElsewhere(device) ? EjectAnswer::InUse : EjectAnswer::Ejected;
}

// Without UDisks2: root unmounts the volume itself, once the mount table
// shows that device on top at the mount point. No link at the mount point
// is followed.
EjectAnswer UnmountAsRoot(std::uint64_t device, const std::string& mountPoint) {
    if (::geteuid() != 0) return EjectAnswer::NoWay;
    const std::vector<posix::MountedFileSystem> table = posix::ReadMountTable();
    const auto top = std::find_if(table.rbegin(), table.rend(),
                                  [&](const auto& m) { return m.target == mountPoint; });
    if (top == table.rend() || makedev(top->major, top->minor) != device) return EjectAnswer::NoWay;
    if (::umount2(mountPoint.c_str(), UMOUNT_NOFOLLOW) == 0) return AfterUnmount(device);
    switch (errno) {
    case EBUSY: return EjectAnswer::InUse;
    case EPERM: return EjectAnswer::NotAllowed;
    default: return EjectAnswer::NoWay;
    }
}

}  // namespace

namespace system_eject {

EjectAnswer Eject(const HeldVolume& volume, Deadline deadline) {
    if (!IsBlockDevice(volume.device)) return EjectAnswer::NoWay;
    const std::string mountPoint = posix::MountPointOf(volume.root);
    if (MountedElsewhere(volume.device, mountPoint)) return EjectAnswer::InUse;
    sd_bus* opened = nullptr;
    if (sd_bus_open_system(&opened) < 0) return UnmountAsRoot(volume.device, mountPoint);
    const Bus bus(opened);

    const Reply listed =
        Call(bus.get(), "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager",
             "GetManagedObjects", false, deadline);
    if (posix::MeansNoUdisks(listed.error)) return UnmountAsRoot(volume.device, mountPoint);
    if (listed.timedOut) return EjectAnswer::InUse;
    posix::UdisksObjects objects;
    if (!listed.error.empty() || !ReadObjects(listed.message.get(), objects))
        return EjectAnswer::NoWay;
    const posix::UdisksBlock* block = posix::BlockMountedAt(objects, volume.device, mountPoint);
    if (!block) return EjectAnswer::NoWay;

    const Reply unmounted = Call(bus.get(), block->object, kFilesystem, "Unmount", true, deadline);
    if (unmounted.timedOut) return EjectAnswer::InUse;
    if (!unmounted.error.empty()) {
        const EjectAnswer answer = posix::AnswerOfUnmountError(unmounted.error);
        if (answer != EjectAnswer::Ejected) return answer;
    }
    // Any mount of the device still there (one made meanwhile) keeps the drive on.
    if (MountedElsewhere(volume.device)) return EjectAnswer::InUse;
    // The volume is unmounted: whatever the drive answers now, the stick can go.
    const posix::UdisksDrive* drive = posix::DriveOf(objects, *block);
    switch (posix::StepAfterUnmount(drive)) {
    case posix::DriveStep::Eject:
        Call(bus.get(), drive->object, kDrive, "Eject", true, deadline);
        break;
    case posix::DriveStep::PowerOff:
        Call(bus.get(), drive->object, kDrive, "PowerOff", true, deadline);
        break;
    case posix::DriveStep::Nothing: break;
    }
    return EjectAnswer::Ejected;
}

}  // namespace system_eject

}  // namespace platform
