/*
 * Runs dialogs modally on the calling thread while a second thread works them, and holds the waits
 * and checks that window tests share. RunMainWindow sets up the application and the dialog and
 * goes through DriveMainWindow to RunDriven, which starts the driver, blocks in the modal call and
 * then joins. On the driver's side ExpectDialog waits for the window before the test's function
 * gets it. Both threads use the caller's locals by reference, and the join keeps those alive long
 * enough.
 */
#include "ui/WindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/App.h"
#include "platform/Utf8.h"
#include "support/WaitUntil.h"

void RunDriven(const std::function<void()>& runModal, const std::function<void(unsigned)>& drive) {
    // Taken before the thread starts; inside the lambda the call would return the driver's own id.
    const unsigned uiThread = ui_driver::CurrentThreadId();
    // The driver may run before the modal call has shown anything, so it has to wait for its
    // window.
    std::thread driver([&] {
        drive(uiThread);
        // Runs however drive ended. A dialog left open would keep runModal from returning, and the
        // join would never be reached.
        EXPECT_TRUE(ui_driver::CancelThreadDialogs(uiThread));
    });
    ui_driver::SetRunningWindows(true);
    runModal();
    ui_driver::SetRunningWindows(false);
    driver.join();
}

void DriveMainWindow(const std::function<void()>& open, const MainWindowDriver& drive) {
    RunDriven(open, [&](unsigned ui) {
        // Without a window drive is not called; ExpectDialog has already recorded the failure.
        if (platform::WindowHandle main = ExpectDialog(ui, nullptr)) drive(ui, main);
    });
}

std::intptr_t RunMainWindow(C542UpdateToolDlg& dialog, std::int32_t offset,
                            const MainWindowDriver& drive) {
    CWinApp app;
    app.m_pMainWnd = &dialog;
    // Set before DoModal, because the window opens in this language.
    dialog.m_nLangOffset = offset;
    std::intptr_t result = 0;
    DriveMainWindow([&] { result = dialog.DoModal(); }, drive);
    return result;
}

void RunMainWindow(std::int32_t offset, const MainWindowDriver& drive) {
    C542UpdateToolDlg dialog;
    // The Exit click follows even when drive returned early, so drive must leave the main window
    // open.
    RunMainWindow(dialog, offset, [&](unsigned ui, platform::WindowHandle main) {
        drive(ui, main);
        ui_driver::ClickButton(main, framework::cmd::Cancel);
    });
}

platform::WindowHandle ExpectDialog(unsigned uiThread, platform::WindowHandle owner) {
    platform::WindowHandle dialog = ui_driver::WaitForDialog(uiThread, owner);
    EXPECT_NE(dialog, nullptr) << "no dialog appeared";
    return dialog;
}

void ExpectInsideWorkArea(platform::WindowHandle window) {
    const framework::Rect inner = ui_driver::WindowRect(window);
    const framework::Rect work = ui_driver::WorkArea();
    EXPECT_GE(inner.left, work.left);
    EXPECT_GE(inner.top, work.top);
    EXPECT_LE(inner.right, work.right);
    EXPECT_LE(inner.bottom, work.bottom);
}

std::vector<EdgePlace> EdgePlaces(platform::WindowHandle main) {
    const framework::Rect work = ui_driver::WorkArea();
    const framework::Rect own = ui_driver::WindowRect(main);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // With a work area of 1920 by 1080 from 0,0 and a window of 400 by 300, the places are
    // 1820,1005, then -300,-150, then 1840,10. Part of the window stays in view each time.
    return {{"past the bottom right corner", work.right - width / 4, work.bottom - height / 4},
            {"past the top left corner", work.left - width * 3 / 4, work.top - height / 2},
            {"past the right edge", work.right - width / 5, work.top + 10}};
}

bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs) {
    return testing_support::WaitUntil(condition, std::chrono::milliseconds(timeoutMs));
}

bool AnswerBoxesUntilGone(unsigned uiThread, platform::WindowHandle dialog,
                          const std::function<void(platform::WindowHandle)>& answer,
                          const std::function<void()>& meanwhile, unsigned timeoutMs) {
    const bool gone = testing_support::WaitUntil(
        [&] {
            if (!ui_driver::IsWindowAlive(dialog)) return true;
            // The timeout of 0 keeps each look short, so that meanwhile gets its turns.
            if (platform::WindowHandle box = ui_driver::WaitForDialog(uiThread, dialog, 0))
                answer(box);
            else if (meanwhile)
                meanwhile();
            // Answering a box does not end the wait, only the end of dialog does; several boxes in
            // a row are each answered.
            return false;
        },
        std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(1));
    // The window's text is read only when the check fails, that is, while the dialog is still
    // there to be named.
    EXPECT_TRUE(gone) << "the dialog \"" << platform::utf8::FromWide(ui_driver::WindowText(dialog))
                      << "\" did not end";
    return gone;
}

const char* NameOf(CloseWay way) {
    switch (way) {
    case CloseWay::ExitButton: return "Exit button";
    case CloseWay::EscapeKey: return "Escape key";
    case CloseWay::CloseBox: return "close box";
    case CloseWay::EnterKey: return "Enter key";
    }
    return "";
}

void Close(unsigned uiThread, platform::WindowHandle main, CloseWay way) {
    using namespace ui_driver;
    switch (way) {
    case CloseWay::ExitButton: ClickButton(main, framework::cmd::Cancel); break;
    case CloseWay::EscapeKey: EXPECT_TRUE(PressKey(uiThread, Key::Escape)); break;
    case CloseWay::CloseBox: PostSysCommand(main, framework::cmd::SysClose); break;
    case CloseWay::EnterKey: EXPECT_TRUE(PressKey(uiThread, Key::Enter)); break;
    }
    // Shared by all ways, so the window has gone when Close returns, or the failure names the way
    // that did not work.
    EXPECT_TRUE(WaitUntilGone(main)) << NameOf(way);
}
