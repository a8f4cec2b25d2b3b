/*
 * Looks up a block device in udev by its number and copies its name, removable flag, ancestor
 * subsystems and properties into a plain BlockDevice, so that no udev object outlives the call.
 * Separately, a file system's label is read from its device node through libmount, without udev.
 */
#include "platform/posix/BlockDevices.h"

#include <libmount.h>
#include <libudev.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::posix {

namespace {

struct UdevRelease {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

// The libraries return null for an absent value, and a std::string must not be built from null.
std::string OrEmpty(const char* text) { return text ? text : ""; }

// A partition's removable flag is its disk's.
bool IsRemovableDisk(udev_device* device) {
    udev_device* disk = device;
    if (OrEmpty(udev_device_get_devtype(device)) == "partition")
        disk = udev_device_get_parent_with_subsystem_devtype(device, "block", "disk");
    // A partition for which udev finds no parent disk leaves disk null and counts as not
    // removable.
    return disk && OrEmpty(udev_device_get_sysattr_value(disk, "removable")) == "1";
}

}  // namespace

std::string FileSystemLabel(const std::string& deviceNode) {
    libmnt_cache* cache = mnt_new_cache();
    char* label = cache ? mnt_cache_find_tag_value(cache, deviceNode.c_str(), "LABEL") : nullptr;
    std::string result = OrEmpty(label);
    mnt_unref_cache(cache);  // frees label too
    return result;
}

std::optional<BlockDevice> BlockDeviceOf(unsigned major, unsigned minor) {
    const std::unique_ptr<udev, UdevRelease> context(udev_new());
    if (!context) return std::nullopt;
    const std::unique_ptr<udev_device, UdevRelease> device(
        udev_device_new_from_devnum(context.get(), 'b', makedev(major, minor)));
    if (!device) return std::nullopt;

    BlockDevice result;
    result.name = OrEmpty(udev_device_get_sysname(device.get()));
    result.removable = IsRemovableDisk(device.get());
    // Nearest parent first, so a partition's list starts with its disk's "block". The parents
    // belong to device and must not be unreferenced here.
    for (udev_device* parent = udev_device_get_parent(device.get()); parent;
         parent = udev_device_get_parent(parent))
        result.parentSubsystems.push_back(OrEmpty(udev_device_get_subsystem(parent)));
    for (udev_list_entry* entry = udev_device_get_properties_list_entry(device.get()); entry;
         entry = udev_list_entry_get_next(entry))
        result.properties[udev_list_entry_get_name(entry)] =
            OrEmpty(udev_list_entry_get_value(entry));
    return result;
}

}  // namespace platform::posix
