// The installed program as a user runs it: started from the folder that
// `cmake --install` made (a CTest fixture installs it first), driven from
// outside with real mouse clicks through one copy onto the removable drive
// E:, and closed with its Exit button.
#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/LangString.h"
#include "support/RemovableMedia.h"
#include "support/WindowDriver.h"
#include "ui/DriveList.h"
#include "ui/resource.h"

using namespace platform;
using namespace ui_driver;
namespace fs = std::filesystem;

namespace {

const fs::path kInstalledFolder = UT_INSTALLED_FOLDER;

class InstalledProgramTest : public testing::Test {
protected:
    void SetUp() override {
        UT_REMOVABLE_DRIVES_OR_SKIP();
        testing_support::EmptyFolder(drive);
        fs::remove(settings);
    }
    void TearDown() override {
        testing_support::EmptyFolder(drive);
        fs::remove(settings);
    }

    const fs::path drive = DriveFolder(L'E');
    const fs::path settings = kInstalledFolder / L"542UpdateTool.ini";
};

}  // namespace

TEST_F(InstalledProgramTest, CopiesTheUpdateDataOntoTheDriveAndCloses) {
    const fs::path updateFolder = kInstalledFolder / L"PROG";
    ASSERT_FALSE(FilesOn(updateFolder).empty());

    ProgramRun run((kInstalledFolder / L"542UpdateTool.exe").wstring());
    ASSERT_TRUE(run.Started());
    const WindowHandle main = run.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    const unsigned ui = WindowThreadId(main);
    ASSERT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 0);
    ASSERT_EQ(ComboEntries(main, IDC_COMBO_DRIVE)[0], DriveLabel(L"E:\\", 0));

    ASSERT_TRUE(MouseClick(main, IDC_BUTTON_COPY));
    const WindowHandle progress = WaitForDialog(ui, main);
    ASSERT_NE(progress, nullptr) << "no progress dialog";
    EXPECT_EQ(WindowText(progress), L"Copy");
    ASSERT_TRUE(WaitUntilGone(progress, 60000));
    const WindowHandle box = WaitForDialog(ui, main);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), L"Confirm");
    EXPECT_EQ(ControlText(box, kMessageBoxTextId), L"Copying was completed.");
    ASSERT_TRUE(MouseClick(box, cmd::Ok));
    EXPECT_TRUE(WaitUntilGone(box));

    EXPECT_EQ(FilesOn(drive), FilesOn(updateFolder));
    for (const std::wstring& name : FilesOn(updateFolder))
        EXPECT_TRUE(testing_support::ReadBytes(drive / name) ==
                    testing_support::ReadBytes(updateFolder / name))
            << fs::path(name).u8string() << " differs on the drive";

    ASSERT_TRUE(MouseClick(main, cmd::Cancel));
    EXPECT_TRUE(run.WaitForExit());
}
