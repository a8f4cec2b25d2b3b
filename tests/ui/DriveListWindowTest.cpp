// The live drive list in the real main window, with the removable drives E:
// and F: of support/RemovableMedia.h: under Wine folders mapped as drives,
// where taking a folder away leaves a drive without a medium; on Linux
// mounts below /media, where taking a medium out unmounts it. Drives whose
// letter has gone are played by G:, H: and I:, which name no drive
// (DriveNotificationTest.cpp has the cases that need only those).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <thread>

#include "i18n/LangString.h"
#include "platform/Drives.h"
#include "support/RemovableMedia.h"
#include "ui/542UpdateToolDlg.h"
#include "ui/DriveList.h"
#include "ui/DriveListChecks.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"
#ifndef _WIN32
#include "framework/qt/VolumeNotifications.h"
#include "framework/qt/VolumeNotifier.h"
#include "support/MountNamespace.h"
#endif

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

class DriveListWindowTest : public testing::Test {
protected:
    void SetUp() override {
        UT_REMOVABLE_DRIVES_OR_SKIP();
        ASSERT_EQ(DriveType(DriveRoot(L'E')), kDriveRemovable);
        ASSERT_EQ(DriveType(DriveRoot(L'F')), kDriveRemovable);
        for (const wchar_t* gone : {L"G:\\", L"H:\\", L"I:\\"})
            ASSERT_EQ(DriveType(gone), kDriveNoRootDir);
    }

    Medium mediumE{DriveFolder(L'E')};
    Medium mediumF{DriveFolder(L'F')};
};

}  // namespace

TEST_F(DriveListWindowTest, ListsTheRemovableDrivesInTheLanguageAndSelectsTheFirst) {
    for (const std::int32_t offset : {0, 2000}) {
        RunMainWindow(offset, [offset](unsigned, WindowHandle main) {
            ExpectList(main, L"EF", 0, offset);
            EXPECT_TRUE(IsControlEnabled(main, IDC_BUTTON_COPY));
        });
    }
}

TEST_F(DriveListWindowTest, ADriveWithoutAMediumIsNotListed) {
    mediumF.TakeOut();
    RunMainWindow(0, [](unsigned, WindowHandle main) { ExpectList(main, L"E", 0); });
    mediumE.TakeOut();
    RunMainWindow(0, [&](unsigned, WindowHandle main) {
        ExpectList(main, L"", -1);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
        // Plugged in: appended, selected, and Copy enabled. Linux tells the
        // window itself; under Wine the test sends what Windows would.
        mediumF.PutBack();
#ifdef _WIN32
        const LResult result = SendVolumeChange(main, kDeviceArrival, Bit(L'F'));
        ExpectHandled(main, result, kDeviceArrival);
#endif
        ExpectList(main, L"F", 0);
        EXPECT_TRUE(IsControlEnabled(main, IDC_BUTTON_COPY));
    });
}

TEST_F(DriveListWindowTest, ArrivalsAppendAndSelectTheLowestRemovableLetter) {
    const struct {
        std::wstring before;
        int selected;
        std::uint32_t mask;
        std::wstring after;
        int selectedAfter;
    } cases[] = {
        {L"E", 0, Bit(L'F'), L"EF", 1},
        {L"EF", 0, Bit(L'E') | Bit(L'F'), L"EFE", 2},  // only the lowest letter, even when listed
        {L"E", 0, Bit(L'F') | Bit(L'G'), L"EF", 1},
        {L"E", 0, Bit(L'G'), L"E", 0},  // not a removable drive
        {L"E", 0, 0, L"E", 0},          // no letter in the mask
        {L"", -1, Bit(L'C'), L"", -1},  // a fixed drive
    };
    RunMainWindow(0, [&](unsigned, WindowHandle main) {
        for (const auto& c : cases) {
            SetComboEntries(main, IDC_COMBO_DRIVE, Labels(c.before), c.selected);
            const LResult result = SendVolumeChange(main, kDeviceArrival, c.mask);
            ExpectList(main, c.after, c.selectedAfter);
            ExpectHandled(main, result, kDeviceArrival);
        }
    });
}

TEST_F(DriveListWindowTest, ARemovalNamingADriveWhoseLetterStaysKeepsItsEntry) {
    RunMainWindow(0, [](unsigned, WindowHandle main) {
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"EG"), 0);
        const LResult result = SendVolumeChange(main, kDeviceRemoveComplete, Bit(L'E'));
        ExpectList(main, L"EG", 0);
        ExpectHandled(main, result, kDeviceRemoveComplete);
    });
}

#ifndef _WIN32
// On Linux the list follows the mount table while the window is open: a
// medium mounted below /media is appended and selected, and its entry goes
// when it is unmounted; sticks pulled out leave the list empty.
TEST_F(DriveListWindowTest, TheListFollowsRealMountsAndUnmounts) {
    RunMainWindow(0, [&](unsigned, WindowHandle main) {
        ExpectList(main, L"EF", 0);
        const auto entries = [main] { return ComboEntries(main, IDC_COMBO_DRIVE); };
        {
            const MediumInK card("UT_FULL_MEDIUM_HOLDER");
            ASSERT_TRUE(card.Inserted());
            std::vector<std::wstring> expected = Labels(L"EF");
            expected.push_back(DriveLabel(card.Root(), 0));
            EXPECT_TRUE(WaitFor([&] { return entries() == expected; }));
            EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 2);
        }
        EXPECT_TRUE(WaitFor([&] { return entries() == Labels(L"EF"); }));
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 1);
        mediumE.TakeOut();
        mediumF.TakeOut();
        EXPECT_TRUE(WaitFor([&] { return entries().empty(); }));
        ExpectList(main, L"", -1);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
    });
}

// A label is read from the device away from the window: a stick whose device
// hangs every read is listed at once by its mount point, and named by its
// label once the device answers, in its place and with the selection kept.
TEST_F(DriveListWindowTest, AStickWhoseDeviceHangsIsListedAtOnceAndNamedWhenItAnswers) {
    HangingStick stick("/media/ut-hanging", "HANGING");
    ASSERT_TRUE(stick.Prepared());
    RunMainWindow(0, [&](unsigned, WindowHandle main) {
        const auto entries = [main] { return ComboEntries(main, IDC_COMBO_DRIVE); };
        std::vector<std::wstring> expected = Labels(L"EF");
        expected.push_back(L"/media/ut-hanging/ (Removable Disk)");
        stick.PlugIn();
        EXPECT_TRUE(WaitFor([&] { return entries() == expected; }));
        EXPECT_FALSE(stick.Answered()) << "the window waited for the device";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(entries(), expected) << "the device answered while it hung";
        PickComboEntry(main, IDC_COMBO_DRIVE, 1);
        stick.Answer();
        expected.back() = L"/media/ut-hanging/ (HANGING, Removable Disk)";
        EXPECT_TRUE(WaitFor([&] { return entries() == expected; }));
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 1);
    });
}

namespace {

// An empty file system over /proc in a private mount namespace, as on a
// system where /proc is not mounted; /proc is back at destruction.
class HiddenProc {
public:
    HiddenProc() {
        const std::string error = testing_support::EnterPrivateMediaNamespace();
        EXPECT_EQ(error, "");
        hidden_ = error.empty() && ::mount("ut-no-proc", "/proc", "tmpfs", 0, "size=4k") == 0;
    }
    ~HiddenProc() {
        if (hidden_) ::umount2("/proc", MNT_DETACH);
    }
    HiddenProc(const HiddenProc&) = delete;
    HiddenProc& operator=(const HiddenProc&) = delete;

    bool Hidden() const { return hidden_; }

private:
    bool hidden_ = false;
};

}  // namespace

// Without /proc the mount table can be neither read nor watched: the program
// starts its volume watcher as ever, and the window comes up with no drive.
TEST(WithoutProcTest, TheMainWindowComesUpWithAnEmptyList) {
    UT_SKIP_UNLESS(::geteuid() == 0, "a private mount namespace needs root");
    const HiddenProc proc;
    ASSERT_TRUE(proc.Hidden());
    ASSERT_FALSE(std::filesystem::exists("/proc/self/mountinfo"));
    const qt::VolumeNotifier volumes(qt::BroadcastVolumeChange);
    RunMainWindow(0, [](unsigned, WindowHandle main) {
        ExpectList(main, L"", -1);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
    });
}
#endif
