// Volume notifications in the real main window that need no removable drive:
// drives whose letter has gone (G:, H: and I: name no drive) in lists as an
// earlier plug-in would have left them, and notifications that end early.
#include <gtest/gtest.h>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"
#include "ui/DriveListChecks.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

class DriveNotificationTest : public testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* gone : {L"G:\\", L"H:\\", L"I:\\"})
            ASSERT_EQ(DriveType(gone), kDriveNoRootDir);
    }
};

}  // namespace

TEST_F(DriveNotificationTest, RemovalsTakeTheGoneDriveAndSelectANeighbourOrKeepTheSelection) {
    const struct {
        std::wstring before;
        int selected;
        wchar_t removed;
        std::wstring after;
        int selectedAfter;
    } cases[] = {
        {L"GHI", 2, L'I', L"GH", 1},  // the selected last: the new last
        {L"GHI", 0, L'G', L"HI", 0},  // the selected first: the one that moved up
        {L"GHI", 2, L'H', L"GI", 1},  // another: the selected drive stays selected
        {L"G", 0, L'G', L"", -1},     // the only one: nothing selected, Copy disabled
        {L"GH", -1, L'G', L"H", 0},   // nothing was selected: the one that moved up
        {L"GHG", 2, L'G', L"HG", 1},  // the first of two alike; the selected one stays
    };
    RunMainWindow(0, [&](unsigned, WindowHandle main) {
        for (const auto& c : cases) {
            SetComboEntries(main, IDC_COMBO_DRIVE, Labels(c.before), c.selected);
            const LResult result = SendVolumeChange(main, kDeviceRemoveComplete, Bit(c.removed));
            ExpectList(main, c.after, c.selectedAfter);
            ExpectHandled(main, result, kDeviceRemoveComplete);
        }
    });
}

TEST_F(DriveNotificationTest, NotificationsThatEndEarlyLeaveEverythingAlone) {
    RunMainWindow(0, [](unsigned, WindowHandle main) {
        // A disabled Copy button beside a selected drive shows that the
        // handler did not reach its end.
        for (const unsigned event : {kDeviceArrival, kDeviceRemoveComplete, 0x0007u}) {
            SetControlEnabled(main, IDC_BUTTON_COPY, false);
            EXPECT_EQ(SendDeviceChangeWithoutData(main, event), 0);
            EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
        }
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"GH"), 0);
        EXPECT_EQ(SendVolumeChange(main, kDeviceRemoveComplete, Bit(L'I')), 0)
            << "I: is not listed";
        ExpectList(main, L"GH", 0);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
    });
}

TEST_F(DriveNotificationTest, WhileTheAboutBoxIsOpenOnlyTheCopyButtonFollows) {
    RunMainWindow(0, [](unsigned ui, WindowHandle main) {
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"GE"), 0);
        PostSysCommand(main, IDM_ABOUTBOX);
        WindowHandle about = ExpectDialog(ui, main);
        ASSERT_NE(about, nullptr);
        SetControlEnabled(main, IDC_BUTTON_COPY, false);
        ExpectHandled(main, SendVolumeChange(main, kDeviceRemoveComplete, Bit(L'G')),
                      kDeviceRemoveComplete);
        ExpectHandled(main, SendVolumeChange(main, kDeviceArrival, Bit(L'F')), kDeviceArrival);
        ExpectList(main, L"GE", 0);
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"GE"), -1);
        ExpectHandled(main, SendVolumeChange(main, kDeviceArrival, Bit(L'F')), kDeviceArrival);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
        ClickButton(about, cmd::Ok);
        EXPECT_TRUE(WaitUntilGone(about));
    });
}

TEST_F(DriveNotificationTest, ALanguageChangeRelabelsAndARemovalFindsTheNewLabel) {
    RunMainWindow(0, [](unsigned, WindowHandle main) {
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"EGF"), 1);
        PickComboEntry(main, IDC_COMBO_LANGUAGE, 3);
        ExpectList(main, L"EGF", 1, 3000);
        SendVolumeChange(main, kDeviceRemoveComplete, Bit(L'G'));
        ExpectList(main, L"EF", 1, 3000);
        SetComboEntries(main, IDC_COMBO_DRIVE, {}, -1);
        PickComboEntry(main, IDC_COMBO_LANGUAGE, 1);
        ExpectList(main, L"", -1, 1000);
        EXPECT_EQ(WindowText(main), LoadLangString(1000, kTitleText));
    });
}
