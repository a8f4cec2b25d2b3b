// The eject's own way on Windows, where the system's safe removal is missing
// (Wine has none): the drive of UT_EJECT_DRIVE is a real mount of a file
// system on a block device, which the dismount unmounts. Started by
// wine-mounted-drive.sh, which makes that mount in a private mount namespace
// and checks the mount table afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Eject.h"

namespace {

using platform::EjectAnswer;

TEST(MountedDriveEject, TheDriveCountsAsEjectedOnlyOnceItsVolumeIsGone) {
    const char* drive = std::getenv("UT_EJECT_DRIVE");
    ASSERT_NE(drive, nullptr) << "started without wine-mounted-drive.sh";
    const std::wstring root =
        std::wstring(drive, drive + std::char_traits<char>::length(drive)) + L"\\";
    platform::HeldVolume volume;
    {
        platform::Destination destination;
        ASSERT_TRUE(destination.Hold(root));
        volume = destination.Volume();
        // The held root keeps the file system busy: whatever the system says
        // of its dismount, the volume still answers, and so it is no eject.
        EXPECT_NE(platform::EjectVolume(volume), EjectAnswer::Ejected);
        EXPECT_TRUE(platform::StillReachable(volume));
    }
    EXPECT_EQ(platform::EjectVolume(volume), EjectAnswer::Ejected);
    EXPECT_FALSE(platform::StillReachable(volume));
}

}  // namespace
