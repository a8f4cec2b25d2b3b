/*
 * Picks the removable volumes out of a mount table and keeps them on drive letters.
 * RemovableVolumes turns the table into a list in mount order; NextChange compares that list with
 * the slots and reports one difference per call, so it has to be called with the same list until
 * it returns nothing. A volume that goes leaves its data in its slot, marked not present, until
 * another takes the letter, so its root can still be looked up.
 */
#include "platform/posix/VolumeRules.h"

#include <algorithm>

#include "platform/Drives.h"

namespace platform::posix {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Inside one of the folders where desktops mount removable media (a mount
// point never ends in '/', so the folders themselves do not count).
bool InDesktopMediaFolder(const std::string& mountPoint) {
    return StartsWith(mountPoint, "/media/") || StartsWith(mountPoint, "/run/media/");
}

std::string Property(const BlockDevice& device, const std::string& key) {
    const auto found = device.properties.find(key);
    return found == device.properties.end() ? std::string() : found->second;
}

bool IsNeverListed(const BlockDevice& device) {
    return StartsWith(device.name, "dm-") || StartsWith(device.name, "zram") ||
           StartsWith(device.name, "sr");
}

// ID_BUS may name the disk's own protocol, such as ata for a disk in a USB case, so the parents'
// subsystems count too. FireWire is ieee1394 in ID_BUS but firewire as a subsystem.
bool IsOnRemovableBus(const BlockDevice& device) {
    static const char* const kBuses[] = {"usb", "mmc", "memstick", "firewire"};
    const auto isRemovableBus = [](const std::string& subsystem) {
        return std::find(std::begin(kBuses), std::end(kBuses), subsystem) != std::end(kBuses);
    };
    const std::string bus = Property(device, "ID_BUS");
    return isRemovableBus(bus) || bus == "ieee1394" ||
           std::any_of(device.parentSubsystems.begin(), device.parentSubsystems.end(),
                       isRemovableBus);
}

std::string WithFinalSlash(const std::string& path) {
    return !path.empty() && path.back() == '/' ? path : path + '/';
}

}  // namespace

bool IsRemovableVolume(const MountedFileSystem& mount, const BlockDevice* device) {
    if (mount.target == "/") return false;
    // Comes before the folder rule: a disc in sr0 mounted at /media/disc is refused, though its
    // folder would qualify.
    if (device && IsNeverListed(*device)) return false;
    if (InDesktopMediaFolder(mount.target)) return true;
    if (!device) return false;
    return device->removable || IsOnRemovableBus(*device);
}

std::vector<Volume> RemovableVolumes(const std::vector<MountedFileSystem>& table,
                                     BlockDeviceLookup lookup) {
    const auto root = std::find_if(table.begin(), table.end(),
                                   [](const MountedFileSystem& m) { return m.target == "/"; });
    std::vector<Volume> volumes;
    // The erase comes before the tests below, so a mount that is itself left out still hides the
    // volume beneath it.
    for (const MountedFileSystem& mount : table) {
        // A later mount on the same folder hides the earlier one.
        volumes.erase(std::remove_if(volumes.begin(), volumes.end(),
                                     [&](const Volume& v) { return v.mountPoint == mount.target; }),
                      volumes.end());
        // Another mount of the root file system's device, such as a bind mount below /media, is no
        // volume of its own.
        if (root != table.end() && mount.major == root->major && mount.minor == root->minor)
            continue;
        // Major 0 marks a file system without a block device, such as tmpfs or a network share;
        // only its folder can then qualify it.
        const std::optional<BlockDevice> device =
            mount.major != 0 ? lookup(mount.major, mount.minor) : std::nullopt;
        if (!IsRemovableVolume(mount, device ? &*device : nullptr)) continue;
        Volume volume{mount.id, mount.target, {}, {}};
        if (device) {
            volume.label = Property(*device, "ID_FS_LABEL");
            volume.device = Property(*device, "DEVNAME");
        }
        volumes.push_back(volume);
    }
    return volumes;
}

// Removals come before arrivals, so a freed letter can be given out again. If E holds mount 40 and
// the list has only mount 41 at the same folder, the first call reports E removed, the second E
// arrived (when E is the lowest free letter), and the third nothing.
std::optional<DriveLetters::Change> DriveLetters::NextChange(const std::vector<Volume>& volumes) {
    const auto same = [](const Volume& a, const Volume& b) {
        // A remount on the same folder gets a new id, and the kernel may reuse an old id for
        // another folder, so both are compared.
        return a.mountId == b.mountId && a.mountPoint == b.mountPoint;
    };
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        std::optional<Slot>& slot = slots_[i];
        if (!slot || !slot->present) continue;
        const bool stays = std::any_of(volumes.begin(), volumes.end(),
                                       [&](const Volume& v) { return same(v, slot->volume); });
        if (stays) continue;
        slot->present = false;
        return Change{kDeviceRemoveComplete, static_cast<wchar_t>(L'A' + i)};
    }
    for (const Volume& volume : volumes) {
        const bool lettered = std::any_of(slots_.begin(), slots_.end(), [&](const auto& slot) {
            return slot && slot->present && same(slot->volume, volume);
        });
        if (lettered) continue;
        // Takes the lowest letter not in use, overwriting what a departed volume left there. With
        // every letter in use the volume goes without, and later calls try it again.
        for (std::size_t i = kFirstLetter; i < slots_.size(); ++i) {
            if (slots_[i] && slots_[i]->present) continue;
            slots_[i] = Slot{volume, true};
            return Change{kDeviceArrival, static_cast<wchar_t>(L'A' + i)};
        }
    }
    return std::nullopt;
}

// Bit 0 stands for A, so a volume on E alone gives 1 << 4 = 16.
std::uint32_t DriveLetters::Mask() const {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] && slots_[i]->present) mask |= 1u << i;
    return mask;
}

// Answers for a departed volume too, as long as its slot has not been reused; a letter never given
// out yields an empty string.
std::string DriveLetters::Root(wchar_t letter) const {
    const int index = letter - L'A';
    if (index < 0 || index >= static_cast<int>(slots_.size()) || !slots_[index]) return {};
    return WithFinalSlash(slots_[index]->volume.mountPoint);
}

// The root must end in a slash, as Root returns it: "/media/usb/" matches, "/media/usb" does not.
// The pointer leads into the slot, whose content a later NextChange may replace.
const Volume* DriveLetters::Present(const std::string& root) const {
    for (const auto& slot : slots_)
        if (slot && slot->present && WithFinalSlash(slot->volume.mountPoint) == root)
            return &slot->volume;
    return nullptr;
}

// A departed volume may have left the same root on a lower letter, so the present ones are
// searched first.
const Volume* DriveLetters::Known(const std::string& root) const {
    if (const Volume* present = Present(root)) return present;
    for (const auto& slot : slots_)
        if (slot && WithFinalSlash(slot->volume.mountPoint) == root) return &slot->volume;
    return nullptr;
}

// Fills in a label only where none is known yet. The device is compared as well as the id, so a
// label meant for another device's mount is not applied. The letter comes back only when the
// displayed name changes: "STICK" on /media/STICK is stored, but returns nothing.
std::optional<wchar_t> DriveLetters::Relabel(int mountId, const std::string& device,
                                             const std::string& label) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        std::optional<Slot>& slot = slots_[i];
        if (!slot || !slot->present || slot->volume.mountId != mountId ||
            slot->volume.device != device || !slot->volume.label.empty())
            continue;
        const std::string before = VolumeDisplayName(slot->volume);
        slot->volume.label = label;
        if (VolumeDisplayName(slot->volume) == before) return std::nullopt;
        return static_cast<wchar_t>(L'A' + i);
    }
    return std::nullopt;
}

// Empty when the label would only repeat the folder's name: "STICK" on /media/STICK gives "", on
// /media/usb0 it gives "STICK".
std::string VolumeDisplayName(const Volume& volume) {
    const std::size_t slash = volume.mountPoint.find_last_of('/');
    const std::string lastPart =
        slash == std::string::npos ? volume.mountPoint : volume.mountPoint.substr(slash + 1);
    return volume.label == lastPart ? std::string() : volume.label;
}

}  // namespace platform::posix
