// The progress dialog on its own, as the Copy command runs it: the worker's
// messages drive it, the copy lands in a real folder or on a real medium, a
// failure shows its box, and the dialog ends with the copy's result.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/App.h"
#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "support/TestFiles.h"
#include "tools/ManifestWriter.h"
#include "ui/CopyDlg.h"
#include "ui/CopyResultText.h"
#include "ui/WindowTest.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;
namespace fs = std::filesystem;

namespace {

// An update folder with a small and a larger file, the larger one more than
// the full medium holds.
class SmallUpdate {
public:
    SmallUpdate() {
        testing_support::WriteBytes(folder.Path() / "A.BIN", std::string(5000, 'a'));
        testing_support::WriteBytes(folder.Path() / "B.BIN", testing_support::PatternBytes(70000));
        const verupgen::Manifest manifest = verupgen::BuildManifest({"A.BIN", "B.BIN"});
        testing_support::WriteBytes(folder.Path() / "verup.inf", manifest.bytes);
    }
    std::wstring Prefix() const { return folder.Prefix(); }
    std::string Bytes(const char* name) const {
        return testing_support::ReadBytes(folder.Path() / name);
    }

private:
    testing_support::TempFolder folder;
};

struct CopyRun {
    std::intptr_t result = 0;
    std::wstring caption;
    std::vector<std::wstring> boxes;  // caption, then text, of each box answered
};

CopyRun RunCopy(const SmallUpdate& update, const std::wstring& destination) {
    CWinApp app;
    CCopyDlg copy;
    copy.SetUpdateFolder(update.Prefix());
    copy.SetDestRoot(destination);
    CopyRun run;
    RunDriven([&] { run.result = copy.DoModal(); },
              [&](unsigned ui) {
                  const WindowHandle progress = ExpectDialog(ui, nullptr);
                  if (!progress) return;
                  run.caption = WindowText(progress);
                  AnswerBoxesUntilGone(ui, progress, [&](WindowHandle box) {
                      run.boxes.push_back(WindowText(box));
                      run.boxes.push_back(ControlText(box, kMessageBoxTextId));
                      ClickButton(box, cmd::Ok);
                      EXPECT_TRUE(WaitUntilGone(box));
                  });
              });
    return run;
}

}  // namespace

TEST(CopyDialogTest, CopiesIntoAFolderAndEndsWithTheResultWithoutABox) {
    const SmallUpdate update;
    const testing_support::TempFolder destination;
    const CopyRun run = RunCopy(update, testing_support::RemovableRootOf(destination.Path()));
    EXPECT_EQ(run.result, CR_OK);
    EXPECT_EQ(run.caption, LoadLangString(0, kCopyButtonText));
    EXPECT_TRUE(run.boxes.empty());
    for (const char* name : {"verup.inf", "A.BIN", "B.BIN"})
        EXPECT_TRUE(testing_support::ReadBytes(destination.Path() / name) == update.Bytes(name))
            << name;
}

TEST(CopyDialogTest, AFullMediumEndsItWithTheDiskFullBox) {
    UT_MEDIUM_OR_SKIP(full, "UT_MEDIUM_FULL");
    testing_support::EmptyFolder(full);
    const SmallUpdate update;
    const CopyRun run = RunCopy(update, testing_support::RemovableRootOf(full));
    testing_support::EmptyFolder(full);
    EXPECT_EQ(run.result, CR_DISK_FULL);
    const CopyResultText box = CopyResultTextOf(CR_DISK_FULL);
    EXPECT_EQ(run.boxes, (std::vector<std::wstring>{
                             LoadLangString(0, box.captionBase),
                             FormatLangString(LoadLangString(0, box.textBase), L"B.BIN")}));
}

TEST(CopyDialogTest, EndsWithZeroUnshownWhenItsWorkerCannotStart) {
    CWinApp app;
    CCopyDlg copy;
    ASSERT_TRUE(copy.m_thread.Start()) << "a worker thread of its own already runs";
    std::intptr_t result = -1;
    RunDriven([&] { result = copy.DoModal(); },
              [](unsigned ui) { EXPECT_EQ(WaitForDialog(ui, nullptr, 500), nullptr); });
    EXPECT_EQ(result, 0);
    copy.m_thread.Stop();
}
