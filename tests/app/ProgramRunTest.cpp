// The built program, started as a process of its own from a folder of its
// own: it opens in the language of its settings file and stores the language
// it is closed with; in English when the settings file is none it can read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
