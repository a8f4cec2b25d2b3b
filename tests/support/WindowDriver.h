#pragma once
// For the window tests: drives the program's windows from another thread or
// process the way a person would, with the messages the system sends for
// mouse and key input, and reads back what a person would see.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Messages.h"
#include "framework/Wnd.h"

namespace ui_driver {

using framework::IconHandle;
using framework::Rect;
using platform::LResult;
using platform::WindowHandle;

unsigned CurrentThreadId();
// Said by the thread that runs the windows, before and after it runs them:
// work for it that has not started once it no longer runs them is given up
// rather than waited for (Qt; Win32 sends its messages without a queue).
void SetRunningWindows(bool running);
// The thread that made the window (of this process or another).
unsigned WindowThreadId(WindowHandle window);

// The first visible dialog (a message box is one too) of the thread whose
// owner is owner (null: a dialog without owner); null when none appears in time.
WindowHandle WaitForDialog(unsigned threadId, WindowHandle owner, unsigned timeoutMs = 10000);
// True once the window is gone.
bool WaitUntilGone(WindowHandle window, unsigned timeoutMs = 10000);
bool IsWindowAlive(WindowHandle window);
// True while the window is shown (a dialog that has ended is hidden at once,
// before it is destroyed).
bool IsShown(WindowHandle window);
// Cancels every dialog and message box the thread still shows, innermost
// first, as Escape would; true once none is left.
bool CancelThreadDialogs(unsigned threadId, unsigned timeoutMs = 10000);

std::wstring WindowText(WindowHandle window);
// Under Wine a message box's text is control kMessageBoxTextId.
std::wstring ControlText(WindowHandle dialog, int id);
constexpr int kMessageBoxTextId = 0xFFFF;
// The icon a message box of this process shows: one of the system's, as its
// flags chose it (the system's icons are this process's handles).
enum class BoxIcon { None, Error, Warning, Information, Other };
BoxIcon MessageBoxIcon(WindowHandle box);
// The texts of the window's controls, in their order.
std::vector<std::wstring> ControlTexts(WindowHandle dialog);
bool IsEnabled(WindowHandle window);
// True when the window shows icon as its big or small icon (on Linux a
// window has one icon, which serves for both); the icon it gives for dragging
// while minimised.
bool ShowsIcon(WindowHandle window, IconHandle icon, bool big);
IconHandle QueryDragIcon(WindowHandle window);
// The window's rectangle on the screen, and the screen's work area.
Rect WindowRect(WindowHandle window);
Rect WorkArea();
// Moves a window's top-left corner to x, y (screen pixels), as a person
// dragging it by its caption would.
void MoveWindowTo(WindowHandle window, int x, int y);
bool IsControlEnabled(WindowHandle dialog, int id);
void SetControlEnabled(WindowHandle dialog, int id, bool enabled);

// A mouse click on the button: queued, so a box the click opens does not
// hold the caller.
void ClickButton(WindowHandle dialog, int id);
// A real mouse click on the control: the pointer moved to its centre and
// the left button pressed and released, as input of the system.
bool MouseClick(WindowHandle dialog, int id);
// Opens the window's system menu as a person does and clicks its item with
// the command; false when the menu or the item did not show. On Linux the
// system menu is the window's context menu, opened by a right click in it.
bool ChooseSystemMenuItem(WindowHandle window, unsigned command);
// The command the dialog manager sends for Enter (cmd::Ok) and Escape
// (cmd::Cancel), posted.
void PostCommand(WindowHandle dialog, int id);
void PostSysCommand(WindowHandle window, unsigned command);

// A key pressed and released as keyboard input to the thread's window that
// has the keyboard focus, made the foreground window first; false when it
// cannot be.
enum class Key { Enter, Escape, Up, Down };
bool PressKey(unsigned threadId, Key key);
// The id of the control that has the thread's keyboard focus, or 0.
int FocusedControlId(unsigned threadId);

// Picks the entry as a person does: opens the list and clicks the entry.
void PickComboEntry(WindowHandle dialog, int id, int index);
// Fills the combo box with entries and selects one (-1: none), without
// telling the dialog: a list as an earlier session of use left it.
void SetComboEntries(WindowHandle dialog, int id, const std::vector<std::wstring>& entries,
                     int selected);
std::vector<std::wstring> ComboEntries(WindowHandle dialog, int id);
int ComboSelection(WindowHandle dialog, int id);
int ProgressPosition(WindowHandle dialog, int id);

// Every position that a progress bar of the thread shows, in order, from
// construction on: where the bar stands after each change of its position or
// range, whatever made it. A position may be listed again without a move.
class ProgressPositionsShown {
public:
    explicit ProgressPositionsShown(unsigned threadId);
    ~ProgressPositionsShown();
    ProgressPositionsShown(const ProgressPositionsShown&) = delete;
    ProgressPositionsShown& operator=(const ProgressPositionsShown&) = delete;

    std::vector<int> Positions() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// WM_DEVICECHANGE with volume data for the drive letters of unitMask, sent
// (not posted); the window's result.
LResult SendVolumeChange(WindowHandle window, unsigned event, std::uint32_t unitMask);
LResult SendDeviceChangeWithoutData(WindowHandle window, unsigned event);
// What the system's default handling gives for WM_DEVICECHANGE with event.
LResult DefaultDeviceChangeResult(unsigned event);

// The texts of the system menu's items; a separator is the empty text.
std::vector<std::wstring> SystemMenuItems(WindowHandle window);

// True while the calling thread shows the system's wait cursor.
bool IsWaitCursorShown();
// WM_SETCURSOR as the mouse moving over the window sends it; true when the
// window set the cursor itself.
bool SendMouseOverCursor(WindowHandle window);

// Makes program the one that the shell's "open" starts for documents whose
// names end in extension (such as L".pdf"), with the document's path as its
// argument, under the file type progId (on Linux: the desktop's application
// entry); with an empty program, none takes such documents. Undone at
// destruction.
class DocumentHandler {
public:
    DocumentHandler(const std::wstring& extension, const std::wstring& progId,
                    const std::wstring& program);
    ~DocumentHandler();
    DocumentHandler(const DocumentHandler&) = delete;
    DocumentHandler& operator=(const DocumentHandler&) = delete;

    bool Registered() const { return registered_; }

    struct Impl;

private:
    std::wstring extension_;
    std::wstring progId_;
    std::unique_ptr<Impl> impl_;  // Linux: the desktop settings' folders
    bool registered_ = false;
};

// The program started as a process of its own, ended at destruction if it
// still runs.
class ProgramRun {
public:
    explicit ProgramRun(const std::wstring& exePath);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const;
    // The process's first visible top-level dialog; null when none appears in time.
    WindowHandle WaitForMainWindow(unsigned timeoutMs = 20000);
    bool WaitForExit(unsigned timeoutMs = 20000);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui_driver
