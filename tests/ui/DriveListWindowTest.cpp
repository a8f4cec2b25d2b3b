// The live drive list in the real main window. The test script maps two
// folders as the removable drives E: and F: and names their Windows paths in
// UT_DRIVE_E_DIR and UT_DRIVE_F_DIR. Taking a folder away leaves a drive
// without a medium. Wine keeps a letter's drive type while the prefix runs,
// so drives whose letter has gone are played by G:, H: and I:, which name no
// drive, in lists as an earlier plug-in would have left them.
#include <gtest/gtest.h>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"
#include "ui/542UpdateToolDlg.h"
#include "ui/DriveList.h"
#include "support/RemovableMedia.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace platform;
using namespace ui_driver;

namespace {

constexpr std::uint32_t Bit(wchar_t letter) { return 1u << (letter - L'A'); }

std::vector<std::wstring> Labels(const std::wstring& letters, std::int32_t offset = 0) {
    std::vector<std::wstring> labels;
    for (const wchar_t letter : letters) labels.push_back(DriveLabel(DriveRoot(letter), offset));
    return labels;
}

void ExpectList(WindowHandle main, const std::wstring& letters, int selected,
                std::int32_t offset = 0) {
    EXPECT_EQ(ComboEntries(main, IDC_COMBO_DRIVE), Labels(letters, offset));
    EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), selected);
}

// The handler reached its end: the Copy button follows the selection and the
// result is the default handling's.
void ExpectHandled(WindowHandle main, LResult result, unsigned event) {
    EXPECT_EQ(result, DefaultDeviceChangeResult(event));
    EXPECT_EQ(IsControlEnabled(main, IDC_BUTTON_COPY), ComboSelection(main, IDC_COMBO_DRIVE) >= 0);
}

class DriveListWindowTest : public testing::Test {
protected:
    void SetUp() override {
        UT_REMOVABLE_DRIVES_OR_SKIP();
        ASSERT_EQ(DriveType(L"E:\\"), kDriveRemovable);
        ASSERT_EQ(DriveType(L"F:\\"), kDriveRemovable);
        for (const wchar_t* gone : {L"G:\\", L"H:\\", L"I:\\"})
            ASSERT_EQ(DriveType(gone), kDriveNoRootDir);
    }

    Medium mediumE{DriveFolder("UT_DRIVE_E_DIR")};
    Medium mediumF{DriveFolder("UT_DRIVE_F_DIR")};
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
    RunMainWindow(0, [](unsigned, WindowHandle main) {
        ExpectList(main, L"", -1);
        EXPECT_FALSE(IsControlEnabled(main, IDC_BUTTON_COPY));
        // Plugged in: appended, selected, and Copy enabled.
        const LResult result = SendVolumeChange(main, kDeviceArrival, Bit(L'F'));
        ExpectList(main, L"F", 0);
        ExpectHandled(main, result, kDeviceArrival);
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

TEST_F(DriveListWindowTest, RemovalsTakeTheGoneDriveAndSelectANeighbourOrKeepTheSelection) {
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
        {L"EG", 0, L'E', L"EG", 0},   // a drive whose letter stays keeps its entry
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

TEST_F(DriveListWindowTest, NotificationsThatEndEarlyLeaveEverythingAlone) {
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

TEST_F(DriveListWindowTest, WhileTheAboutBoxIsOpenOnlyTheCopyButtonFollows) {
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

TEST_F(DriveListWindowTest, ALanguageChangeRelabelsAndARemovalFindsTheNewLabel) {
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
