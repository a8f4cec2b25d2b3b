// The installed program as a user runs it: started from the folder that
// `cmake --install` made (a CTest fixture installs it first), driven from
// outside with real mouse clicks through one copy onto the removable drive
// E:, and closed with its Exit button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "i18n/LangString.h"
#include "support/RemovableMedia.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "support/WindowDriver.h"
#include "ui/CopyResultText.h"
#include "ui/DriveList.h"
#include "ui/resource.h"

using namespace framework;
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
    // The drive is a folder, which no system ejects, and the box says so.
    EXPECT_EQ(ControlText(box, kMessageBoxTextId), CompletedText(0, EjectAnswer::NoWay));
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

// The program killed while it writes a large file, as by a power cut or the
// task manager: the drive holds no verup.inf, so the machine takes no update
// whose files are cut or missing.
TEST_F(InstalledProgramTest, KilledDuringALargeFileLeavesNoManifestOnTheDrive) {
    testing_support::TempFolder folder;
    fs::copy_file(kInstalledFolder / L"542UpdateTool.exe", folder.Path() / L"542UpdateTool.exe");
    const fs::path update = folder.Path() / L"PROG";
    fs::create_directory(update);
    testing_support::WriteBytes(
        update / L"verup.inf",
        testing_support::NameRecord("A.BIN") + testing_support::NameRecord("LARGE.BIN"));
    testing_support::WriteBytes(update / L"A.BIN", testing_support::PatternBytes(1000));
    {
        std::ofstream large(update / L"LARGE.BIN", std::ios::binary);
        const std::string chunk = testing_support::PatternBytes(1 << 20);
        for (int i = 0; i < 256; ++i) large << chunk;
    }
    {
        ProgramRun run((folder.Path() / L"542UpdateTool.exe").wstring());
        ASSERT_TRUE(run.Started());
        const WindowHandle main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(MouseClick(main, IDC_BUTTON_COPY));
        ASSERT_TRUE(testing_support::WaitUntil(
            [&] {
                std::error_code absent;
                const auto size = fs::file_size(drive / L"LARGE.BIN", absent);
                return !absent && size > 0;
            },
            std::chrono::seconds(30), std::chrono::milliseconds(1)))
            << "the large file never appeared";
        // Leaving the scope ends the program at once.
    }
    const std::vector<std::wstring> onDrive = FilesOn(drive);
    EXPECT_LT(fs::file_size(drive / L"LARGE.BIN"), 256u << 20) << "killed while it was written";
    EXPECT_EQ(std::count(onDrive.begin(), onDrive.end(), L"verup.inf"), 0);
}
