// Drives following real mounts: in a private mount namespace of the test
// process, with a memory file system over /media, mounts and unmounts there
// reach the watcher and become arrivals and removals of drive letters. Needs
// root; skipped without it unless UT_REQUIRE_MEDIA is set.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/VolumeWatcher.h"
#include "support/MountNamespace.h"
#include "support/TestFiles.h"
#include "ui/DriveList.h"

using namespace platform;

namespace {

struct Notice {
    unsigned event;
    std::uint32_t unitMask;
    bool operator==(const Notice& other) const {
        return event == other.event && unitMask == other.unitMask;
    }
};

class VolumeWatcherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (::geteuid() == 0) s_namespaceError = testing_support::EnterPrivateMediaNamespace();
    }

    void SetUp() override {
        UT_SKIP_UNLESS(::geteuid() == 0, "mount tests need root");
        ASSERT_EQ(s_namespaceError, "") << "no private mount namespace";
    }

    static void Run(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }

    // Waits for the watcher, lets the table settle, and takes the changes as
    // an event loop would.
    std::vector<Notice> NextNotices() {
        pollfd ready{m_watcher.MountsFd(), POLLIN, 0};
        EXPECT_EQ(::poll(&ready, 1, 5000), 1) << "the watcher saw no change";
        // A table still changing after a second means a watcher that does
        // not take its changes.
        int rounds = 0;
        do m_watcher.TakeMountChanges();
        while (::poll(&ready, 1, VolumeWatcher::kSettleMs) == 1 && ++rounds < 100);
        EXPECT_LT(rounds, 100) << "the mount table never settled";
        std::vector<Notice> notices;
        m_watcher.UpdateDrives([&](unsigned event, std::uint32_t unitMask) {
            notices.push_back({event, unitMask});
        });
        return notices;
    }

    // Waits for the labels read from devices and takes them.
    std::vector<Notice> NextLabelNotices() {
        pollfd ready{m_watcher.LabelsFd(), POLLIN, 0};
        EXPECT_EQ(::poll(&ready, 1, 5000), 1) << "no label was read";
        std::vector<Notice> notices;
        m_watcher.UpdateLabels([&](unsigned event, std::uint32_t unitMask) {
            notices.push_back({event, unitMask});
        });
        return notices;
    }

    VolumeWatcher m_watcher;  // the letters of the table as it is now
    static inline std::string s_namespaceError;
};

TEST_F(VolumeWatcherTest, AMountUnderMediaArrivesAndItsUnmountRemovesIt) {
    std::filesystem::create_directories("/media/stick");
    Run("mount -t tmpfs -o size=64k ut-stick /media/stick");
    std::vector<Notice> notices = NextNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, kDeviceArrival);
    const wchar_t letter = DriveLetterFromMask(notices[0].unitMask);
    EXPECT_GE(letter, L'E');
    EXPECT_TRUE(LogicalDriveMask() & notices[0].unitMask);
    EXPECT_EQ(DriveRoot(letter), L"/media/stick/");
    EXPECT_EQ(DriveType(L"/media/stick/"), kDriveRemovable);
    EXPECT_EQ(VolumeName(L"/media/stick/"), L"");

    Run("umount /media/stick");
    notices = NextNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, kDeviceRemoveComplete);
    EXPECT_EQ(DriveLetterFromMask(notices[0].unitMask), letter);
    EXPECT_FALSE(LogicalDriveMask() & notices[0].unitMask);
    EXPECT_EQ(DriveType(DriveRoot(letter)), kDriveNoRootDir);
    EXPECT_EQ(DriveRoot(letter), L"/media/stick/");
    // A letter no volume had names no drive, as on Windows.
    EXPECT_EQ(DriveRoot(L'Z'), L"Z:\\");
    EXPECT_EQ(DriveType(L"Z:\\"), kDriveNoRootDir);
}

// An ext4 image on a loop device: a system image outside /media, a medium
// below it, named by its label (a backslash in it as it is) once it has
// been read from the device.
TEST_F(VolumeWatcherTest, ALoopImageCountsOnlyBelowMedia) {
    const std::string image = "/media/ut-image.ext4";
    Run("truncate -s 4M " + image + " && mkfs.ext4 -q -F -L 'UT\\STICK' " + image);
    Run("mount -t tmpfs ut-mnt /mnt && mkdir /mnt/image && mount -o loop " + image + " /mnt/image");
    EXPECT_TRUE(NextNotices().empty());
    Run("umount /mnt/image");
    EXPECT_TRUE(NextNotices().empty());

    std::filesystem::create_directories("/media/image");
    Run("mount -o loop " + image + " /media/image");
    std::vector<Notice> notices = NextNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, kDeviceArrival);
    EXPECT_EQ(DriveRoot(DriveLetterFromMask(notices[0].unitMask)), L"/media/image/");
    const std::wstring entry = L"/media/image/ (UT\\STICK, Removable Disk)";
    if (DriveLabel(L"/media/image/", 0) != entry) {  // udev had no label for it
        EXPECT_EQ(DriveLabel(L"/media/image/", 0), L"/media/image/ (Removable Disk)");
        EXPECT_EQ(NextLabelNotices(),
                  (std::vector<Notice>{{kVolumeNameFound, notices[0].unitMask}}));
    }
    EXPECT_EQ(DriveLabel(L"/media/image/", 0), entry);
    Run("umount /media/image && umount /mnt");
    notices = NextNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, kDeviceRemoveComplete);
    // The removal still finds the list's entry by its label.
    EXPECT_EQ(DriveLabel(DriveRoot(DriveLetterFromMask(notices[0].unitMask)), 0), entry);
}

}  // namespace
