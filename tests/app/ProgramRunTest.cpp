// The built program, started as a process of its own from a folder of its
// own: it opens in the language of its settings file and stores the language
// it is closed with; in English when the settings file is none it can read;
// from a folder it may not write, it keeps the language in the user's folder.
#include <gtest/gtest.h>
#include <process.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Profile.h"
#include "support/TestFiles.h"
#include "support/UnusableFile.h"
#include "support/WindowDriver.h"
#include "ui/DriveList.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

class ProgramRunTest : public testing::Test {
protected:
    testing_support::TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
};

}  // namespace

TEST_F(ProgramRunTest, OpensInTheStoredLanguageAndStoresTheOneItClosesWith) {
    const struct {
        const wchar_t* exe;
        const wchar_t* settings;
    } names[] = {{L"542UpdateTool.exe", L"542UpdateTool.ini"}, {L"my.tool.exe", L"my.tool.ini"}};
    for (const auto& name : names) {
        const std::filesystem::path exe = folder / name.exe;
        const std::filesystem::path settings = folder / name.settings;
        std::filesystem::copy_file(UT_PROGRAM_PATH, exe);
        std::ofstream(settings, std::ios::binary)
            << "[OTHER]\r\nkept=1\r\n[LANGUAGE]\r\nSLCT_LANG=2000\r\n";

        ProgramRun run(exe.wstring());
        ASSERT_TRUE(run.Started());
        WindowHandle main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), LoadLangString(2000, kTitleText));
        EXPECT_EQ(ControlText(main, IDC_BUTTON_COPY), LoadLangString(2000, kCopyButtonText));
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_LANGUAGE), 2);
        if (std::getenv("UT_DRIVE_E_DIR")) {
            const std::vector<std::wstring> drives{DriveLabel(L"E:\\", 2000),
                                                   DriveLabel(L"F:\\", 2000)};
            EXPECT_EQ(ComboEntries(main, IDC_COMBO_DRIVE), drives);
        }
        PickComboEntry(main, IDC_COMBO_LANGUAGE, 4);
        EXPECT_EQ(WindowText(main), LoadLangString(4000, kTitleText));
        ClickButton(main, cmd::Cancel);
        EXPECT_TRUE(run.WaitForExit());

        EXPECT_EQ(ReadProfileString(settings.wstring(), L"LANGUAGE", L"SLCT_LANG"), L"4000");
        EXPECT_EQ(ReadProfileString(settings.wstring(), L"OTHER", L"kept"), L"1");
    }
}

TEST_F(ProgramRunTest, StartsInEnglishWhenItCannotReadItsSettingsFile) {
    const std::filesystem::path exe = folder / L"542UpdateTool.exe";
    std::filesystem::copy_file(UT_PROGRAM_PATH, exe);
    for (const testing_support::UnusableKind kind : testing_support::UnusableKinds()) {
        const testing_support::UnusableFile unusable(folder / L"542UpdateTool.ini", kind);
        ProgramRun run(exe.wstring());
        ASSERT_TRUE(run.Started());
        WindowHandle main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr) << NameOf(kind);
        EXPECT_EQ(WindowText(main), LoadLangString(0, kTitleText)) << NameOf(kind);
        ClickButton(main, cmd::Cancel);
        EXPECT_TRUE(run.WaitForExit()) << NameOf(kind);
        EXPECT_TRUE(unusable.Unchanged()) << NameOf(kind);
    }
}

// A program folder the program may not write into, as Program Files for a
// program that is not elevated (here a read-only view of a folder): the
// language chosen is kept in the user's local application data, the next
// start opens in it, and nothing is left beside the program.
TEST(ProgramInAReadOnlyFolderTest, KeepsTheLanguageInTheUsersLocalApplicationData) {
    const char* view = std::getenv("UT_READONLY_VIEW");
    const char* source = std::getenv("UT_READONLY_VIEW_SOURCE");
    UT_SKIP_UNLESS(view && source, "UT_READONLY_VIEW is not set: no read-only program folder");
    const wchar_t* localAppData = ::_wgetenv(L"LOCALAPPDATA");
    ASSERT_NE(localAppData, nullptr);
    const std::filesystem::path kept =
        std::filesystem::path(localAppData) / L"542UpdateTool" / L"542UpdateTool.ini";
    const testing_support::RemovedAtEnd removeKept(kept);
    std::filesystem::remove(kept);

    const std::string folderName = "ut-program-" + std::to_string(::_getpid());
    const std::filesystem::path filled = std::filesystem::absolute(source) / folderName;
    const std::filesystem::path shown = std::filesystem::absolute(view) / folderName;
    std::filesystem::create_directories(filled);
    const testing_support::RemovedAtEnd removeFolder(filled);
    const testing_support::RemovedAtEnd removeProgram(filled / L"542UpdateTool.exe");
    std::filesystem::copy_file(UT_PROGRAM_PATH, filled / L"542UpdateTool.exe");

    for (const std::int32_t offset : {0, 4000}) {
        ProgramRun run((shown / L"542UpdateTool.exe").wstring());
        ASSERT_TRUE(run.Started());
        WindowHandle main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), LoadLangString(offset, kTitleText));
        PickComboEntry(main, IDC_COMBO_LANGUAGE, 4);
        ClickButton(main, cmd::Cancel);
        EXPECT_TRUE(run.WaitForExit());
        EXPECT_EQ(ReadProfileString(kept.wstring(), L"LANGUAGE", L"SLCT_LANG"), L"4000");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shown),
                                std::filesystem::directory_iterator()),
                  1)
            << "the program's folder holds more than the program";
    }
}
