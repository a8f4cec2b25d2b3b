#pragma once
// Window tests: the dialog runs modally on the test's own thread while a
// second thread drives it. Whatever the driver leaves open is cancelled, so a
// failing driver cannot leave the test hanging.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/WindowDriver.h"
#include "ui/542UpdateToolDlg.h"

void RunDriven(const std::function<void()>& runModal, const std::function<void(unsigned)>& drive);

using MainWindowDriver = std::function<void(unsigned uiThread, platform::WindowHandle main)>;

// Runs open, which shows the main window modally, while drive works the
// window once it has appeared.
void DriveMainWindow(const std::function<void()>& open, const MainWindowDriver& drive);

// Runs dialog in the language of offset as the application's main window
// while drive works it; DoModal's result.
std::intptr_t RunMainWindow(C542UpdateToolDlg& dialog, std::int32_t offset,
                            const MainWindowDriver& drive);

// The same with a dialog of its own, and then presses its Exit button.
void RunMainWindow(std::int32_t offset, const MainWindowDriver& drive);

// Waits for the dialog the window opens and checks that it appeared.
platform::WindowHandle ExpectDialog(unsigned uiThread, platform::WindowHandle owner);

// Checks that the window lies wholly inside the work area of the screen.
void ExpectInsideWorkArea(platform::WindowHandle window);

// Places for the main window at the screen's edges, mostly outside the work
// area, as a person may drag it there.
struct EdgePlace {
    const char* what;
    int x;
    int y;
};
std::vector<EdgePlace> EdgePlaces(platform::WindowHandle main);

// Polls condition until it holds; false when it did not in time.
bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs = 5000);

// Watches dialog until it has gone: answer takes each box that opens over it,
// meanwhile runs between looks while none is open. Fails the test, naming
// what hung, when the dialog has not gone within timeoutMs.
bool AnswerBoxesUntilGone(unsigned uiThread, platform::WindowHandle dialog,
                          const std::function<void(platform::WindowHandle box)>& answer,
                          const std::function<void()>& meanwhile = {}, unsigned timeoutMs = 60000);

// The ways a person closes the main window.
enum class CloseWay { ExitButton, EscapeKey, CloseBox, EnterKey };
const char* NameOf(CloseWay way);
void Close(unsigned uiThread, platform::WindowHandle main, CloseWay way);
