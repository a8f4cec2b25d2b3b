// Root's own eject, without a system bus: an ext4 image on a loop device,
// mounted below /media in a private mount namespace of the test process.
// The stick counts as ejected only once no mount of its device is left.
// Needs root; skipped without it unless UT_REQUIRE_MEDIA is set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Eject.h"
#include "support/MountNamespace.h"
#include "support/TestFiles.h"

namespace {

using platform::EjectAnswer;

void Shell(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

bool Mounted(const std::string& mountPoint) {
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);)
        if (line.find(" " + mountPoint + " ") != std::string::npos) return true;
    return false;
}

platform::HeldVolume HeldAndLetGo(const std::string& root) {
    platform::Destination destination;
    EXPECT_TRUE(destination.Hold(testing_support::FolderText(root)));
    return destination.Volume();
}

TEST(RootUnmount, AStickMountedTwiceIsInUseUntilItsOtherMountIsGone) {
    UT_SKIP_UNLESS(::geteuid() == 0, "mount tests need root");
    ASSERT_EQ(testing_support::EnterPrivateMediaNamespace(), "") << "no private mount namespace";
    // No system bus here: root unmounts the stick itself.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ut-no-bus", 1);
    const std::string image = "/media/ut-stick.ext4";
    Shell("truncate -s 4M " + image + " && mkfs.ext4 -q -F " + image);
    std::filesystem::create_directories("/media/stick");
    std::filesystem::create_directories("/media/again");
    Shell("mount -o loop " + image + " /media/stick");
    Shell("mount \"$(findmnt -n -o SOURCE /media/stick)\" /media/again");

    EXPECT_EQ(platform::EjectVolume(HeldAndLetGo("/media/stick")), EjectAnswer::InUse);
    EXPECT_TRUE(Mounted("/media/stick")) << "the chosen mount was taken away";
    EXPECT_TRUE(Mounted("/media/again"));

    Shell("umount /media/again");
    EXPECT_EQ(platform::EjectVolume(HeldAndLetGo("/media/stick")), EjectAnswer::Ejected);
    EXPECT_FALSE(Mounted("/media/stick"));
}

}  // namespace
