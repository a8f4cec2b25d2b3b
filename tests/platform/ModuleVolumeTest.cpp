// The program run from the stick it prepares: whether its own file lies on
// the held volume, as the completed box asks once the stick is in use.
#include <gtest/gtest.h>

#include <cwctype>

#include "platform/Destination.h"
#include "platform/ModulePath.h"
#include "platform/Paths.h"
#include "support/TestFiles.h"

namespace {

#ifdef _WIN32
// Any folder can be held on Windows: the program's own, and one on another
// drive (under Wine each drive letter is a volume of its own).
TEST(ModuleVolume, TheProgramLiesOnTheVolumeOfItsFolderAndNoOther) {
    const std::wstring module = platform::ModuleFileName();
    ASSERT_FALSE(module.empty());
    platform::Destination own;
    ASSERT_TRUE(own.Hold(FolderOfPath(module)));
    EXPECT_TRUE(platform::ModuleLiesOn(own.Volume()));
    EXPECT_FALSE(platform::ModuleLiesOn(platform::HeldVolume{})) << "nothing held";

    const testing_support::TempFolder temp;
    UT_SKIP_UNLESS(std::towupper(temp.Prefix()[0]) != std::towupper(module[0]),
                   "the temporary folder lies on the program's drive");
    platform::Destination other;
    ASSERT_TRUE(other.Hold(temp.Prefix()));
    EXPECT_FALSE(platform::ModuleLiesOn(other.Volume()));
}
#endif

}  // namespace
