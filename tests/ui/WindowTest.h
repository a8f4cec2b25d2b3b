#pragma once
// Window tests: the dialog runs modally on the test's own thread while a
// second thread drives it. Whatever the driver leaves open is cancelled, so a
// failing driver cannot leave the test hanging.
#include <cstdint>
#include <functional>

#include "support/WindowDriver.h"

void RunDriven(const std::function<void()>& runModal, const std::function<void(unsigned)>& drive);

// Runs the main window in the language of offset, as the application's main
// window, while drive works it, and then presses its Exit button.
void RunMainWindow(std::int32_t offset,
                   const std::function<void(unsigned, platform::WindowHandle)>& drive);

// Waits for the dialog the window opens and checks that it appeared.
platform::WindowHandle ExpectDialog(unsigned uiThread, platform::WindowHandle owner);

// Polls condition until it holds; false when it did not in time.
bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs = 5000);

// The ways a person closes the main window.
enum class CloseWay { ExitButton, EscapeKey, CloseBox, EnterKey };
const char* NameOf(CloseWay way);
void Close(unsigned uiThread, platform::WindowHandle main, CloseWay way);
