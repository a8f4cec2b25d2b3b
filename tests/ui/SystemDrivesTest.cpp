// The system's own drives as Windows reports them.
#include <gtest/gtest.h>

#include "platform/Drives.h"

using namespace platform;

TEST(WindowServices, DriveTypesOfTheSystemDriveAndAFreeLetter) {
    const std::uint32_t mask = LogicalDriveMask();
    EXPECT_NE(mask & (1u << 2), 0u) << "C: exists";
    EXPECT_NE(DriveType(L"C:\\"), kDriveRemovable);
    // Bit 0 stands for A, so the search starts at D. It stops at the first free letter and checks
    // nothing when D to Z are all taken.
    for (unsigned bit = 3; bit < 26; ++bit) {
        if (mask & (1u << bit)) continue;
        const std::wstring root{static_cast<wchar_t>(L'A' + bit), L':', L'\\'};
        EXPECT_EQ(DriveType(root), kDriveNoRootDir) << bit;
        break;
    }
}
