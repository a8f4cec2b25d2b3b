// The Instructions command as a person uses it: the document of the current
// language, beside the program, opened with the program that the system
// associates with PDF documents; here that is the tests' own handler
// (helpers/PdfHandler.cpp), which notes the path it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/ModulePath.h"
#include "support/TestFiles.h"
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

class InstructionsCommandTest : public testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        // Qt opens documents with the desktop's launcher on a display only.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        UT_SKIP_UNLESS(platform && std::string(platform) == "xcb",
                       "no X display for the desktop's launcher");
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
    } cases[] = {
        {"document missing", true, false},
#ifdef _WIN32
        // On Linux the desktop's launcher starts for any document, and the
        // program does not learn whether a program for its type was found.
        {"no program for PDF documents", false, true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<DocumentHandler> handler;
        if (c.handlerRegistered)
            handler = std::make_unique<DocumentHandler>(L".pdf", L"UtTestPdf", HandlerPath());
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
