// The Instructions command as a person uses it: the document of the current
// language, beside the program, opened with the program that the system
// associates with PDF documents; here that is the tests' own handler
// (helpers/PdfHandler.cpp), which notes the path it was given. On Linux the
// program starts the system's opener (xdg-open), which finds no program and
// fails, or runs the one it found as long as that program runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/ModulePath.h"
#include "support/TestFiles.h"
#ifndef _WIN32
#include <unistd.h>

#include "support/ScopedVariable.h"
#endif
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kGerman = 2000;

std::wstring ProgramFolder() {
    std::wstring folder;
    GetModuleDir(folder);
    return folder;
}

// The handler's program path as the system's command line takes it.
std::wstring HandlerPath() {
    std::wstring path = UT_PDF_HANDLER_PATH;
#ifdef _WIN32
    std::replace(path.begin(), path.end(), L'/', L'\\');
#endif
    return path;
}

// The file in which the handler notes the document it was started with.
fs::path HandlerRecord() { return fs::path(HandlerPath()).replace_extension(L".opened"); }

std::wstring OpenedDocument() {
    return fs::u8path(testing_support::ReadBytes(HandlerRecord())).wstring();
}

#ifndef _WIN32
// The system's openers that are children of this process, ended or not.
int OpenerChildren() {
    int children = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string process = entry.path().filename().string();
        if (process.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = testing_support::ReadBytes(entry.path() / "stat");
        const std::size_t name = stat.find(" (xdg-open) ");
        if (name == std::string::npos) continue;
        int parent = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + name + 12, "%c %d", &state, &parent) == 2 &&
            parent == ::getpid())
            ++children;
    }
    return children;
}
#endif

class InstructionsCommandTest : public testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        // The opener finds a document's program by its type on a display only.
        UT_SKIP_UNLESS(std::getenv("DISPLAY"), "no X display for the system's opener");
#endif
        fs::remove(HandlerRecord());
    }
    void TearDown() override {
        fs::remove(HandlerRecord());
        fs::remove(document);
    }

    void PutDocument() { std::ofstream(document, std::ios::binary) << "%PDF-1.4\n%%EOF\n"; }

    const fs::path document = ProgramFolder() + L"Tavrio_GE.pdf";
};

}  // namespace

TEST_F(InstructionsCommandTest, OpensTheGermanDocumentBesideTheProgramWithItsHandler) {
    DocumentHandler handler(L".pdf", L"UtTestPdf", HandlerPath());
    ASSERT_TRUE(handler.Registered());
    PutDocument();
    RunMainWindow(kGerman, [](unsigned ui, WindowHandle main) {
        ClickButton(main, IDC_BUTTON_INSTRUCTIONS);
        EXPECT_TRUE(WaitFor([] { return !OpenedDocument().empty(); }, 20000))
            << "the handler was not started";
        EXPECT_EQ(WaitForDialog(ui, main, 300), nullptr) << "no box after a successful open";
    });
    EXPECT_EQ(OpenedDocument(), document.wstring());
}

TEST_F(InstructionsCommandTest, WarnsInTheLanguageWhenTheDocumentCannotBeOpened) {
    const struct {
        const char* what;
        bool handlerRegistered;
        bool documentPresent;
        bool openerInstalled = true;
    } cases[] = {
        {"document missing", true, false},
        // On Linux the opener exits at once with "no method available".
        {"no program for PDF documents", false, true},
#ifndef _WIN32
        {"no opener installed", true, true, false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentHandler handler(L".pdf", L"UtTestPdf",
                                      c.handlerRegistered ? HandlerPath() : L"");
#ifndef _WIN32
        const testing_support::TempFolder emptyFolder;
        std::optional<testing_support::ScopedVariable> path;
        if (!c.openerInstalled) path.emplace("PATH", emptyFolder.Path().string());
#endif
        if (c.documentPresent) PutDocument();
        RunMainWindow(kGerman, [](unsigned ui, WindowHandle main) {
            ClickButton(main, IDC_BUTTON_INSTRUCTIONS);
            WindowHandle box = ExpectDialog(ui, main);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(WindowText(box), L"Fehler");
            EXPECT_EQ(ControlText(box, kMessageBoxTextId),
                      LoadLangString(kGerman, kOpenFailedText));
            EXPECT_EQ(MessageBoxIcon(box), BoxIcon::Warning);
            ClickButton(box, cmd::Ok);
            EXPECT_TRUE(WaitUntilGone(box));
        });
        EXPECT_FALSE(fs::exists(HandlerRecord()));
        fs::remove(document);
    }
}

#ifndef _WIN32
TEST_F(InstructionsCommandTest, AnOpenerStillRunningCountsAsOpenedAndIsReapedOnceItEnds) {
    const DocumentHandler handler(L".pdf", L"UtTestPdf", HandlerPath());
    ASSERT_TRUE(handler.Registered());
    PutDocument();
    const fs::path hold = fs::path(HandlerPath()).replace_extension(L".hold");
    std::ofstream(hold).put('\n');
    RunMainWindow(kGerman, [&](unsigned ui, WindowHandle main) {
        ClickButton(main, IDC_BUTTON_INSTRUCTIONS);
        EXPECT_TRUE(WaitFor([] { return !OpenedDocument().empty(); }, 20000))
            << "the handler was not started";
        // The handler runs on for as long as the hold is there: the window
        // does not wait for it.
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(WindowText(main), LoadLangString(kGerman, kTitleText));
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10))
            << "the window waited for the opener";
        EXPECT_EQ(WaitForDialog(ui, main, 300), nullptr) << "no box while the opener runs";
        EXPECT_EQ(OpenerChildren(), 1) << "the opener runs on";
        fs::remove(hold);
        EXPECT_TRUE(WaitFor([] { return OpenerChildren() == 0; }, 10000))
            << "the ended opener was not reaped";
    });
    fs::remove(hold);
}
#endif
