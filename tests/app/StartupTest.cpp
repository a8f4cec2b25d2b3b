// Start-up as a whole, in the test's own process: the language read from a
// settings file, the main window run in it, the language stored on closing;
// and the window in English at once when the settings file is none the
// program can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/542UpdateToolApp.h"
#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Profile.h"
#include "support/TestFiles.h"
#include "support/UnusableFile.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

// Runs the application on a settings file in a temporary folder, checks the window's title while
// it is open and the file after it has closed. Every callback given to Start has to close the
// window, because closing is what stores the language the later checks read. Each test gets a
// folder of its own, but the cases looped over within one test share the file, so they write it
// anew before each run.
class StartupTest : public testing::Test {
protected:
    void WriteSettings(const std::string& content) {
        // The stream is a temporary, closed at the end of the statement, so the content is in the
        // file before the application opens it. Binary mode keeps each \r\n as written.
        std::ofstream(std::filesystem::path(settings), std::ios::binary) << content;
    }
    std::string ReadSettings() {
        return testing_support::ReadBytes(std::filesystem::path(settings));
    }
    std::optional<std::wstring> StoredLanguage() {
        return ReadProfileString(settings, L"LANGUAGE", L"SLCT_LANG");
    }

    // Runs start-up; drive sees the main window.
    void Start(const std::function<void(unsigned, WindowHandle)>& drive) {
        // A new object for each run, so that it carries no language over from the run before.
        C542UpdateToolApp app;
        DriveMainWindow([&] { app.RunMainWindow(settings); }, drive);
    }

    // Declared before settings, whose initialiser uses its path.
    testing_support::TempFolder folder;
    std::wstring settings = (folder.Path() / L"542UpdateTool.ini").wstring();
};

}  // namespace

TEST_F(StartupTest, StartsInTheStoredLanguageOrInEnglish) {
    const struct {
        const char* stored;
        std::int32_t offset;
    } cases[] = {{"3000", 3000}, {"2000", 2000}, {"3001", 0},   {"5000", 0},
                 {"-1000", 0},   {"", 0},        {"1000abc", 0}};
    for (const auto& c : cases) {
        WriteSettings(std::string("[LANGUAGE]\r\nSLCT_LANG=") + c.stored + "\r\n");
        Start([&](unsigned, WindowHandle main) {
            EXPECT_EQ(WindowText(main), LoadLangString(c.offset, kTitleText)) << c.stored;
            ClickButton(main, cmd::Cancel);
        });
        // Closing stores the language actually shown: 2000 stays 2000, while 3001 is no known
        // offset, so the window opens in English and the file then holds 0.
        EXPECT_EQ(StoredLanguage(), std::to_wstring(c.offset)) << c.stored;
    }
}

TEST_F(StartupTest, WithoutASettingsFileStartsInEnglishAndCreatesIt) {
    Start([](unsigned, WindowHandle main) {
        EXPECT_EQ(WindowText(main), LoadLangString(0, kTitleText));
        ClickButton(main, cmd::Cancel);
    });
    // Offset 0 is stored although no language was picked.
    EXPECT_EQ(StoredLanguage(), L"0");
}

TEST_F(StartupTest, EveryWayOfClosingStoresTheLanguageAndKeepsTheRestOfTheFile) {
    for (const CloseWay way :
         {CloseWay::ExitButton, CloseWay::EscapeKey, CloseWay::CloseBox, CloseWay::EnterKey}) {
        // The bad value stands between other entries, so the checks below notice a loss before it,
        // in the comment and [OTHER], as well as after it, in NOTE.
        WriteSettings(
            "; settings of the "
            "tool\r\n[OTHER]\r\nname=kept\r\n[LANGUAGE]\r\nSLCT_LANG=bad\r\nNOTE=x\r\n");
        Start([&](unsigned ui, WindowHandle main) {
            EXPECT_EQ(WindowText(main), LoadLangString(0, kTitleText))
                << "a bad value starts in English";
            // Entry 4 is the language with offset 4000, which differs from the English the window
            // opened in.
            PickComboEntry(main, IDC_COMBO_LANGUAGE, 4);
            Close(ui, main, way);
        });
        EXPECT_EQ(StoredLanguage(), L"4000") << NameOf(way);
        const std::string content = ReadSettings();
        EXPECT_NE(content.find("; settings of the tool\r\n[OTHER]\r\nname=kept\r\n"),
                  std::string::npos)
            << content;
        EXPECT_EQ(ReadProfileString(settings, L"LANGUAGE", L"NOTE"), L"x");
    }
}

class UnusableSettingsTest : public StartupTest,
                             public testing::WithParamInterface<testing_support::UnusableKind> {};

TEST_P(UnusableSettingsTest, StartsInEnglishAndLeavesItAsItWas) {
    const testing_support::UnusableFile unusable(std::filesystem::path(settings), GetParam());
    Start([&](unsigned, WindowHandle main) {
        EXPECT_EQ(WindowText(main), LoadLangString(0, kTitleText));
        // Another language is picked so that closing has a changed value to store; a write to the
        // unusable file would then show in Unchanged.
        PickComboEntry(main, IDC_COMBO_LANGUAGE, 4);
        ClickButton(main, cmd::Cancel);
    });
    EXPECT_TRUE(unusable.Unchanged());
}

INSTANTIATE_TEST_SUITE_P(NoRegularFile, UnusableSettingsTest,
                         testing::ValuesIn(testing_support::UnusableKinds()),
                         testing_support::TestNameOfKind);
