// The dialog framework and the window services, on real windows: a probe
// dialog on the progress template uses timers, posted messages, the progress
// bar, data exchange and message boxes as the copy dialog will.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/App.h"
#include "framework/Controls.h"
#include "framework/Icon.h"
#include "platform/AppMessages.h"
#include "platform/ModulePath.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "support/TestFiles.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

// DoModal returns only once its dialog has ended, so the dialog tests hand it to RunDriven with a
// driver function that finds the windows, reads their controls and presses their buttons
// meanwhile. In CProbeDlg control passes along a chain: OnInitDialog starts a timer, OnTimer posts
// kProbeMessage, and OnProbe opens two message boxes and ends the dialog. The handlers record what
// they saw in public members, which the test compares after RunDriven. The other tests cover combo
// box results, the nesting of wait cursors and window services such as the profile file.
constexpr unsigned kProbeMessage = kAfterAppMessages;

class CProbeDlg : public CDialog {
public:
    CProbeDlg() : CDialog(IDD_COPY_DIALOG) {}

    CProgressCtrl m_progress;
    std::wstring m_strFileName = L"first.bin";
    // -1 lies outside both ranges set in OnInitDialog, so a step that never ran cannot pass for a
    // position.
    int m_nPosAfterStep = -1;
    int m_nPosAfterNarrowing = -1;
    // A list rather than a flag: the test compares it with exactly {1}, so a second tick would
    // show as well as a missing one.
    std::vector<WParam> m_timerIds;
    WParam m_probeValue = 0;
    int m_nWarningAnswer = 0;
    int m_nRetryAnswer = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_PROGRESS_COPY, m_progress);
        DDX_Text(pDX, IDC_STATIC_FILENAME, m_strFileName);
    }

    bool OnInitDialog() override {
        // Must come first: m_progress is tied to its control only through DoDataExchange, and the
        // calls below need that control.
        CDialog::OnInitDialog();
        // The position goes 499, 500, 500 and is recorded as 500; narrowing the range to 0..100
        // then brings it to 100.
        m_progress.SetRange(0, 500);
        m_progress.SetPos(499);
        m_progress.OffsetPos(1);
        m_progress.OffsetPos(1);  // held at the top of the range
        m_nPosAfterStep = m_progress.GetPos();
        m_progress.SetRange(0, 100);  // the position stays within the new range
        m_nPosAfterNarrowing = m_progress.GetPos();
        SetTimer(1, 50);
        return true;
    }

    const MessageMap& GetMessageMap() const override {
        // Static because the caller gets a reference, which must outlive this call; the handlers
        // are member pointers, so one map serves every instance.
        static const MessageMap map{
            OnMessage(msg::Timer, &CProbeDlg::OnTimer),
            OnMessage(kProbeMessage, &CProbeDlg::OnProbe),
        };
        return map;
    }

    void OnTimer(WParam id) {
        m_timerIds.push_back(id);
        // A timer repeats until it is killed. Left running, it would tick again while OnProbe
        // waits in its message boxes, and each tick would post another probe message.
        KillTimer(id);
        // Posted, not called, so that OnTimer returns before the boxes open and the value 7
        // travels through the message queue.
        PostMessage(kProbeMessage, 7, 0);
        Default();
    }

    LResult OnProbe(WParam value, LParam) {
        m_probeValue = value;
        m_strFileName = L"second.bin";
        // false copies from the members to the controls. It has to happen before the first box,
        // since the driver reads the new file name while that box is open.
        UpdateData(false);
        m_nWarningAnswer = MessageBox(L"Disk has become full.", L"Error", mb::IconWarning);
        m_nRetryAnswer =
            MessageBox(L"E:\\ is not accessible.", L"Error", mb::IconError | mb::RetryCancel);
        // Reached only after both boxes are answered; 42 comes back as the result of DoModal.
        EndDialog(42);
        return 0;
    }
};

}  // namespace

TEST(DialogFramework, RunsTimersPostedMessagesAndMessageBoxesInsideTheModalLoop) {
    CProbeDlg probe;
    std::intptr_t result = 0;
    WindowHandle probeWindow = nullptr;
    RunDriven([&] { result = probe.DoModal(); },
              [&](unsigned ui) {
                  WindowHandle dialog = ExpectDialog(ui, nullptr);
                  // Kept for the last check, because the probe's own handle is null once DoModal
                  // has returned.
                  probeWindow = dialog;
                  WindowHandle warning = ExpectDialog(ui, dialog);
                  EXPECT_EQ(ControlText(dialog, IDC_STATIC_FILENAME), L"second.bin");
                  EXPECT_FALSE(IsEnabled(dialog)) << "a box disables its owner";
                  EXPECT_EQ(WindowText(warning), L"Error");
                  EXPECT_EQ(ControlText(warning, kMessageBoxTextId), L"Disk has become full.");
                  EXPECT_EQ(MessageBoxIcon(warning), BoxIcon::Warning);
                  ClickButton(warning, cmd::Ok);
                  // Both boxes have the same owner, so without this wait the next ExpectDialog
                  // could find the warning again instead of the retry box.
                  ASSERT_TRUE(WaitUntilGone(warning));
                  WindowHandle retry = ExpectDialog(ui, dialog);
                  EXPECT_EQ(ControlText(retry, kMessageBoxTextId), L"E:\\ is not accessible.");
                  EXPECT_EQ(MessageBoxIcon(retry), BoxIcon::Error);
                  EXPECT_NE(CWnd(retry).GetDlgItem(cmd::Cancel).GetSafeHwnd(), nullptr);
                  ClickButton(retry, cmd::Retry);
              });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(probe.m_nPosAfterStep, 500);
    EXPECT_EQ(probe.m_nPosAfterNarrowing, 100);
    EXPECT_EQ(probe.m_timerIds, std::vector<WParam>{1});
    EXPECT_EQ(probe.m_probeValue, 7u);
    EXPECT_EQ(probe.m_nWarningAnswer, cmd::Ok);
    EXPECT_EQ(probe.m_nRetryAnswer, cmd::Retry);
    EXPECT_EQ(probe.GetSafeHwnd(), nullptr) << "the window is gone after DoModal";
    EXPECT_FALSE(platform::PostMessage(probeWindow, kProbeMessage, 1, 0))
        << "posts to it are dropped";
}

TEST(DialogFramework, ComboBoxKeepsWin32Results) {
    CDialog host(IDD_542UPDATETOOL_DIALOG);
    RunDriven([&] { host.DoModal(); },
              [&](unsigned ui) {
                  WindowHandle dialog = ExpectDialog(ui, nullptr);
                  CComboBox combo;
                  combo.Attach(CWnd(dialog).GetDlgItem(IDC_COMBO_DRIVE).GetSafeHwnd());
                  EXPECT_EQ(combo.GetCurSel(), -1);
                  EXPECT_EQ(combo.AddString(L"G:\\ (Removable Disk)"), 0);
                  EXPECT_EQ(combo.GetCurSel(), -1) << "adding selects nothing";
                  EXPECT_EQ(combo.AddString(L"E:\\ (Removable Disk)"), 1) << "not sorted";
                  // Inserted between the two others, the order is now G, F, E, and E moves from
                  // index 1 to 2.
                  EXPECT_EQ(combo.InsertString(1, L"F:\\ (Removable Disk)"), 1);
                  EXPECT_EQ(combo.GetCount(), 3);
                  std::wstring text;
                  combo.GetLBText(2, text);
                  EXPECT_EQ(text, L"E:\\ (Removable Disk)");
                  // The text still holds the E entry here, so the empty result shows that an index
                  // out of range clears it.
                  combo.GetLBText(7, text);
                  EXPECT_EQ(text, L"");

                  EXPECT_EQ(combo.GetItemData(1), 0u) << "no data set";
                  EXPECT_NE(combo.SetItemData(1, 7), -1);
                  // With three entries, index 3 is the first one out of range.
                  EXPECT_EQ(combo.SetItemData(3, 1), -1);
                  EXPECT_EQ(combo.GetItemData(3), CComboBox::kNoItemData);
                  // The order becomes H, G, F, E, and the 7 set on F moves from index 1 to 2.
                  // Deleting H restores the former order.
                  EXPECT_EQ(combo.InsertString(0, L"H:\\ (Removable Disk)"), 0);
                  EXPECT_EQ(combo.GetItemData(2), 7u) << "the data moves with its entry";
                  EXPECT_EQ(combo.DeleteString(0), 3);

                  // E is selected. Deleting G leaves F and E, so the selection drops from 2 to 1
                  // and F, with its 7, comes to index 0.
                  EXPECT_EQ(combo.SetCurSel(2), 2);
                  EXPECT_EQ(combo.DeleteString(0), 2) << "the entries that remain";
                  EXPECT_EQ(combo.GetCurSel(), 1) << "the same entry stays selected";
                  EXPECT_EQ(combo.GetItemData(0), 7u);
                  EXPECT_EQ(combo.DeleteString(5), -1);
                  // -1 clears the selection, and the result is -1 although nothing failed, as with
                  // CB_SETCURSEL.
                  EXPECT_EQ(combo.SetCurSel(-1), -1);
                  EXPECT_EQ(combo.GetCurSel(), -1);
                  combo.SetCurSel(0);
                  combo.ResetContent();
                  EXPECT_EQ(combo.GetCount(), 0);
                  EXPECT_EQ(combo.GetCurSel(), -1);
                  // Ends the modal loop, without which DoModal would not return.
                  PostCommand(dialog, cmd::Cancel);
              });
}

TEST(DialogFramework, WaitCursorShowsFromFirstBeginToLastEnd) {
    CWinApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    app.BeginWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
    // The calls nest: after two begins and one end the cursor must still show, which a plain
    // on/off flag would fail.
    app.BeginWaitCursor();
    app.EndWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
    app.EndWaitCursor();
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST(DialogFramework, WindowsKeepTheWaitCursorUnderTheMouse) {
    CWinApp app;
    // The second pass runs after EndWaitCursor and shows that the wait cursor does not stick to
    // later windows.
    for (const bool waiting : {true, false}) {
        if (waiting) app.BeginWaitCursor();
        CDialog dialog(IDD_ABOUTBOX);
        RunDriven([&] { dialog.DoModal(); },
                  [&](unsigned ui) {
                      WindowHandle window = ExpectDialog(ui, nullptr);
                      EXPECT_EQ(SendMouseOverCursor(window), waiting);
                      PostCommand(window, cmd::Ok);
                  });
        if (waiting) app.EndWaitCursor();
    }
}

TEST(WindowServices, StartUpServicesSucceed) {
    EXPECT_TRUE(RegisterCommonControls());
    EXPECT_TRUE(RegisterForRestart());
    EXPECT_NE(LoadIconResource(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(LoadIconResource(999), nullptr);
    EXPECT_GT(SystemIconSize().cx, 0);
    EXPECT_GT(SystemIconSize().cy, 0);
}

TEST(WindowServices, ModulePathAndFolderNameTheRunningTest) {
    const std::wstring path = ModuleFileName();
    const std::filesystem::path name = std::filesystem::path(path).filename();
    EXPECT_EQ(name.stem(), L"window_tests");
    // Filled beforehand to show that GetModuleDir replaces the text and does not append to it.
    std::wstring folder = L"stale";
    ASSERT_TRUE(GetModuleDir(folder));
    EXPECT_EQ(folder + name.wstring(), path);
    EXPECT_EQ(folder.back(), std::filesystem::path::preferred_separator) << "ends in a separator";
}

TEST(WindowServices, ShellOpenReportsAMissingDocument) {
    const std::wstring missing =
        std::filesystem::temp_directory_path().wstring() + L"\\no-such-doc.pdf";
    const std::uintptr_t result = ShellOpen(nullptr, missing);
    // As with ShellExecute, only a result above 32 means success.
    EXPECT_LE(result, 32u);
}

TEST(WindowServices, ProfileWriteKeepsTheRestOfTheFile) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / L"ut-profile-test.ini";
    {
        // Binary mode keeps each \r\n as written; text mode on Windows would make it \r\r\n. The
        // inner block closes the file before the profile functions open it.
        std::ofstream out(file, std::ios::binary);
        out << "; kept "
               "comment\r\n[OTHER]\r\nkey=value\r\n[LANGUAGE]\r\nSLCT_LANG=abc\r\nEMPTY=\r\n";
    }
    const std::wstring path = file.wstring();
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"SLCT_LANG"), L"abc");
    // A key with an empty value reads as an empty string, while a missing key, section or file
    // reads as nullopt.
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"EMPTY"), L"");
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"MISSING"), std::nullopt);
    EXPECT_EQ(ReadProfileString(path, L"NOSECTION", L"SLCT_LANG"), std::nullopt);
    EXPECT_TRUE(WriteProfileString(path, L"LANGUAGE", L"SLCT_LANG", L"4000"));
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"SLCT_LANG"), L"4000");
    const std::string content = testing_support::ReadBytes(file);
    EXPECT_NE(content.find("; kept comment"), std::string::npos);
    EXPECT_NE(content.find("[OTHER]\r\nkey=value"), std::string::npos);
    EXPECT_EQ(ReadProfileString(L"Z:\\no\\such\\folder\\x.ini", L"LANGUAGE", L"SLCT_LANG"),
              std::nullopt);
    std::filesystem::remove(file);
}
