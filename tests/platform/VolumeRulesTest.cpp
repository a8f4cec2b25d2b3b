// Which mounts are removable volumes, their drive letters and their names,
// from a mount table as the kernel writes it and block devices as udev
// describes them.
#include "platform/posix/VolumeRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/Drives.h"
#include "platform/posix/PosixApi.h"

using namespace platform::posix;

namespace {

// A desktop's /proc/self/mountinfo, with the reason each line is or is not a
// removable volume.
constexpr char kMountInfo[] =
    // the root file system, and a folder of it bound below /media
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "40 22 259:2 /home/anna/pics /media/pics rw shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    // kernel and memory file systems outside the media folders
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "26 22 0:24 / /run rw,nosuid shared:5 - tmpfs tmpfs rw,size=1600000k\n"
    // a fixed disk's partitions
    "27 22 259:1 / /boot/efi rw shared:6 - vfat /dev/nvme0n1p1 rw\n"
    "36 22 8:33 / /data rw shared:13 - ext4 /dev/sdc1 rw\n"
    // system images on loop devices, device-mapper, zram
    "28 22 7:0 / /snap/core/123 ro shared:7 - squashfs /dev/loop0 ro\n"
    "29 22 253:0 / /home rw shared:8 - ext4 /dev/mapper/vg-home rw\n"
    "34 22 252:0 / /tmp rw shared:14 - ext4 /dev/zram0 rw\n"
    // a stick the desktop mounted (a space in its name)
    "31 26 8:17 / /run/media/anna/MY\\040STICK rw,nosuid shared:10 - vfat /dev/sdb1 rw\n"
    // a memory card, a USB disk without the removable flag, a card reader
    // on PCI with it: mounted by hand outside the media folders
    "32 22 179:1 / /mnt/card rw shared:11 - exfat /dev/mmcblk0p1 rw\n"
    "37 22 8:49 / /mnt/usbdisk rw shared:15 - ext4 /dev/sdd1 rw\n"
    "38 22 8:65 / /mnt/reader rw shared:16 - ext4 /dev/sde1 rw\n"
    // an optical disc and an encrypted volume, even below /media
    "33 22 11:0 / /media/cdrom ro shared:12 - iso9660 /dev/sr0 ro\n"
    "39 22 254:1 / /media/crypt rw shared:17 - ext4 /dev/mapper/luks-1 rw\n"
    // an image and a memory file system below /media count
    "35 22 7:1 / /media/image rw shared:18 - ext4 /dev/loop1 rw\n"
    "41 22 0:50 / /media/anna/scratch rw shared:19 - tmpfs tmpfs rw\n"
    // /media itself is no volume; a second mount on a folder hides the first
    "42 22 0:51 / /media rw shared:20 - tmpfs tmpfs rw\n"
    "43 42 8:81 / /media/usb rw shared:21 - vfat /dev/sdf1 rw\n"
    "44 42 8:97 / /media/usb rw shared:22 - vfat /dev/sdg1 rw\n";

// The kernel's text unescaped: a space, tab, newline or backslash in a
// field is written as \ and three octal digits.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            text += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The mount table of a text in the form of /proc/self/mountinfo: id, parent,
// major:minor, root, mount point, options, optional fields up to "-", then
// type and source.
std::vector<MountedFileSystem> MountTableOf(const std::string& text) {
    std::vector<MountedFileSystem> table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        MountedFileSystem entry;
        std::string parent, device, root, target, options, field;
        fields >> entry.id >> parent >> device >> root >> target >> options;
        while (fields >> field && field != "-") {
        }
        fields >> entry.fsType >> entry.source;
        entry.target = Unescaped(target);
        entry.major = static_cast<unsigned>(std::stoul(device));
        entry.minor = static_cast<unsigned>(std::stoul(device.substr(device.find(':') + 1)));
        table.push_back(entry);
    }
    return table;
}

struct DeviceFixture {
    unsigned major, minor;
    const char* name;
    bool removable;
    const char* parents;     // subsystems, nearest first
    const char* properties;  // as `udevadm info --query=property` prints them
};

const DeviceFixture kDevices[] = {
    {259, 2, "nvme0n1p2", false, "block nvme pci", "DEVTYPE=partition\nID_FS_LABEL=root\n"},
    {259, 1, "nvme0n1p1", false, "block nvme pci", "DEVTYPE=partition\n"},
    {8, 33, "sdc1", false, "block scsi pci", "DEVTYPE=partition\nID_BUS=ata\n"},
    {7, 0, "loop0", false, "", "DEVTYPE=disk\n"},
    {253, 0, "dm-0", false, "", "DEVTYPE=disk\nDM_NAME=vg-home\n"},
    {252, 0, "zram0", false, "", "DEVTYPE=disk\n"},
    {8, 17, "sdb1", true, "block scsi scsi scsi usb usb pci",
     "DEVTYPE=partition\nID_BUS=usb\nID_FS_LABEL=MY_STICK\nID_FS_LABEL_ENC=MY\\x20STICK\n"},
    {179, 1, "mmcblk0p1", false, "block mmc mmc_host pci", "DEVTYPE=partition\nID_FS_LABEL=CARD\n"},
    {8, 49, "sdd1", false, "block scsi scsi usb usb pci", "DEVTYPE=partition\nID_BUS=usb\n"},
    {8, 65, "sde1", true, "block scsi pci", "DEVTYPE=partition\nID_FS_LABEL=photos\n"},
    {11, 0, "sr0", true, "scsi scsi pci", "DEVTYPE=disk\nID_CDROM=1\n"},
    {254, 1, "dm-1", false, "", "DEVTYPE=disk\nDM_NAME=luks-1\n"},
    {7, 1, "loop1", false, "", "DEVTYPE=disk\nID_FS_LABEL=image\n"},
    {8, 81, "sdf1", true, "block scsi usb pci", "DEVTYPE=partition\nID_FS_LABEL=OLD\n"},
    {8, 97, "sdg1", true, "block scsi usb pci", "DEVTYPE=partition\nID_FS_LABEL=NEW\n"},
};

std::optional<BlockDevice> FixtureDevice(unsigned major, unsigned minor) {
    for (const DeviceFixture& fixture : kDevices) {
        if (fixture.major != major || fixture.minor != minor) continue;
        BlockDevice device{fixture.name, fixture.removable, {}, {}};
        std::istringstream parents(fixture.parents);
        for (std::string subsystem; parents >> subsystem;)
            device.parentSubsystems.push_back(subsystem);
        std::istringstream lines(fixture.properties);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            device.properties[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return device;
    }
    return std::nullopt;
}

std::vector<std::string> MountPoints(const std::vector<Volume>& volumes) {
    std::vector<std::string> points;
    for (const Volume& volume : volumes) points.push_back(volume.mountPoint);
    return points;
}

TEST(RemovableVolumes, KeepsMediaAndRemovableDevicesOnlyInMountOrder) {
    const std::vector<MountedFileSystem> table = MountTableOf(kMountInfo);
    ASSERT_EQ(table.size(), 20u);
    const std::vector<Volume> volumes = RemovableVolumes(table, FixtureDevice);
    EXPECT_EQ(MountPoints(volumes),
              (std::vector<std::string>{"/run/media/anna/MY STICK", "/mnt/card", "/mnt/usbdisk",
                                        "/mnt/reader", "/media/image", "/media/anna/scratch",
                                        "/media/usb"}));
    ASSERT_EQ(volumes.size(), 7u);
    EXPECT_EQ(volumes[0].mountId, 31);
    EXPECT_EQ(volumes[0].label, "MY_STICK");
    EXPECT_EQ(volumes[1].label, "CARD");
    EXPECT_EQ(volumes[5].label, "");
    EXPECT_EQ(volumes[6].mountId, 44);
    EXPECT_EQ(volumes[6].label, "NEW");
}

TEST(RemovableVolumes, NeverTheRootFileSystemWhateverItsDevice) {
    const std::vector<MountedFileSystem> table = MountTableOf(
        "1 0 8:17 / / rw - ext4 /dev/sdb1 rw\n"
        "2 1 8:17 /x /media/x rw - ext4 /dev/sdb1 rw\n"
        "3 1 8:81 / /media/usb rw - vfat /dev/sdf1 rw\n");
    EXPECT_EQ(MountPoints(RemovableVolumes(table, FixtureDevice)),
              (std::vector<std::string>{"/media/usb"}));
}

Volume At(int id, const std::string& mountPoint, const std::string& label = {}) {
    return {id, mountPoint, label, {}};
}

using Change = DriveLetters::Change;
constexpr unsigned kArrival = platform::kDeviceArrival;
constexpr unsigned kRemoval = platform::kDeviceRemoveComplete;

std::vector<std::pair<unsigned, wchar_t>> Changes(DriveLetters& letters,
                                                  const std::vector<Volume>& volumes) {
    std::vector<std::pair<unsigned, wchar_t>> changes;
    while (const std::optional<Change> change = letters.NextChange(volumes))
        changes.emplace_back(change->event, change->letter);
    return changes;
}

TEST(DriveLetters, GivesTheLowestFreeLetterFromEAndRemovalsFirst) {
    DriveLetters letters;
    const Volume stick = At(31, "/media/stick"), card = At(32, "/mnt/card"),
                 disk = At(33, "/media/disk");
    EXPECT_EQ(Changes(letters, {stick, card}),
              (std::vector<std::pair<unsigned, wchar_t>>{{kArrival, L'E'}, {kArrival, L'F'}}));
    EXPECT_EQ(letters.Mask(), 0x30u);
    EXPECT_EQ(letters.Root(L'E'), "/media/stick/");
    EXPECT_TRUE(Changes(letters, {stick, card}).empty());

    // The stick goes: E: is free but still names it; the disk then takes E:.
    EXPECT_EQ(Changes(letters, {card}),
              (std::vector<std::pair<unsigned, wchar_t>>{{kRemoval, L'E'}}));
    EXPECT_EQ(letters.Mask(), 0x20u);
    EXPECT_EQ(letters.Root(L'E'), "/media/stick/");
    EXPECT_EQ(letters.Present("/media/stick/"), nullptr);
    ASSERT_NE(letters.Known("/media/stick/"), nullptr);
    EXPECT_EQ(letters.Known("/media/stick/")->mountId, 31);
    EXPECT_EQ(Changes(letters, {card, disk}),
              (std::vector<std::pair<unsigned, wchar_t>>{{kArrival, L'E'}}));
    EXPECT_EQ(letters.Root(L'E'), "/media/disk/");
    EXPECT_EQ(letters.Known("/media/stick/"), nullptr);

    // A new mount on the card's folder is another volume: removed, then added.
    EXPECT_EQ(Changes(letters, {disk, At(40, "/mnt/card")}),
              (std::vector<std::pair<unsigned, wchar_t>>{{kRemoval, L'F'}, {kArrival, L'F'}}));
    EXPECT_EQ(letters.Root(L'A'), "");
    EXPECT_EQ(letters.Root(L'['), "");
}

TEST(DriveLetters, EachChangeIsAppliedBeforeTheNextIsTaken) {
    DriveLetters letters;
    ASSERT_TRUE(letters.NextChange({At(1, "/media/a")}));
    // a removal and an arrival at once: while the removal is reported, E:
    // still names the volume that went.
    const std::vector<Volume> next{At(2, "/media/b")};
    const std::optional<Change> removal = letters.NextChange(next);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->event, kRemoval);
    EXPECT_EQ(letters.Root(L'E'), "/media/a/");
    const std::optional<Change> arrival = letters.NextChange(next);
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->letter, L'E');
    EXPECT_EQ(letters.Root(L'E'), "/media/b/");
}

TEST(DriveLetters, NoLetterAfterZ) {
    DriveLetters letters;
    std::vector<Volume> volumes;
    for (int i = 0; i < 23; ++i) volumes.push_back(At(100 + i, "/media/v" + std::to_string(i)));
    const auto changes = Changes(letters, volumes);
    ASSERT_EQ(changes.size(), 22u);
    EXPECT_EQ(changes.back().second, L'Z');
    EXPECT_EQ(letters.Mask(), 0x03FFFFF0u);
}

TEST(VolumeDisplayName, IsTheLabelUnlessTheMountPointSaysIt) {
    EXPECT_EQ(VolumeDisplayName(At(1, "/run/media/anna/STICK", "STICK")), "");
    EXPECT_EQ(VolumeDisplayName(At(1, "/mnt/card", "CARD")), "CARD");
    EXPECT_EQ(VolumeDisplayName(At(1, "/media/usb", "")), "");
}

// Whatever bytes the kernel gives come back from wide text as they were, and
// only the program's own backslashes separate parts.
TEST(WidePath, ReadsUtf8AndKeepsEveryOtherByte) {
    const struct {
        std::string local;
        std::wstring wide;
        std::wstring text;
    } cases[] = {
        {"/media/\xC3\x9C"
         "ber/\xF0\x9F\x92\xBE",
         L"/media/\u00DCber/\U0001F4BE", L"/media/\u00DCber/\U0001F4BE"},
        {"a\xFF"
         "b\xC3",
         L"a\xDCFF"
         L"b\xDCC3",
         L"a\uFFFDb\uFFFD"},
        {"\xC0\xAF/\xED\xA0\x80", L"\xDCC0\xDCAF/\xDCED\xDCA0\xDC80",  // overlong, surrogate
         L"\uFFFD\uFFFD/\uFFFD\uFFFD\uFFFD"},
        {"/media/a\\b/",
         L"/media/a\xDC5C"
         L"b/",
         L"/media/a\\b/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidePath(c.local), c.wide) << c.local;
        EXPECT_EQ(LocalPath(c.wide), c.local) << c.local;
        EXPECT_EQ(PathText(c.wide), c.text) << c.local;
    }
    EXPECT_EQ(LocalPath(WidePath("/media/a\\b/") + L"PROG\\sub\\x.bin"),
              "/media/a\\b/PROG/sub/x.bin");
}

}  // namespace
