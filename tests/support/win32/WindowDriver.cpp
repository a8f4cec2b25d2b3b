// The window-test driver on Win32: real messages to real windows.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "framework/Controls.h"
#include "platform/Drives.h"
#include "support/WaitUntil.h"
#include "support/WindowDriver.h"

namespace ui_driver {

namespace {

// The window's text read in one piece, even while its own thread changes it:
// a text that grew between asking its length and reading it is read again.
std::wstring TextOf(HWND window) {
    for (;;) {
        const int length = ::GetWindowTextLengthW(window);
        // One extra character is for the terminator and one shows growth. With length 5 the call
        // may copy 6 characters: reading 6 means the text grew and the loop starts over, while 5
        // or fewer is the whole text.
        std::wstring text(static_cast<size_t>(length) + 2, L'\0');
        const int read = ::GetWindowTextW(window, text.data(), length + 2);
        if (read <= length) {
            // The text may also have shrunk since its length was asked, so the buffer is cut to
            // what was read. A failed read, such as on a null window, gives an empty string.
            text.resize(static_cast<size_t>(std::max(read, 0)));
            return text;
        }
    }
}

bool IsVisibleDialog(HWND window) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    // #32770 is the system's class for dialogs, message boxes included. A longer class name is cut
    // to 15 characters by the buffer and so still cannot match.
    return ::IsWindowVisible(window) && std::wstring(className) == L"#32770";
}

struct DialogSearch {
    HWND owner;
    HWND found = nullptr;
};

// Returning TRUE asks for the next window; FALSE ends the enumeration, so the first match stays in
// the search. The owner must match exactly: a dialog owned by another dialog of the same owner is
// passed over.
BOOL CALLBACK TakeOwnedDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    if (!IsVisibleDialog(window) || ::GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM param) {
    if (IsVisibleDialog(window)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectText(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(TextOf(window));
    return TRUE;
}

struct ProcessSearch {
    DWORD processId;
    HWND found = nullptr;
};

// EnumWindows offers the top-level windows of other processes too, so the process id is what ties
// a dialog to the started program.
BOOL CALLBACK TakeProcessDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ProcessSearch*>(param);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsVisibleDialog(window)) return TRUE;
    search->found = window;
    return FALSE;
}

// GetFocus would tell only about the calling thread; GetGUIThreadInfo can ask about another one.
// It fails unless cbSize is set, and a failure is reported like a thread without focus, as null.
HWND FocusedWindow(unsigned threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

WORD VirtualKey(Key key) {
    switch (key) {
    case Key::Enter: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    }
    return 0;
}

}  // namespace

unsigned CurrentThreadId() { return ::GetCurrentThreadId(); }

void SetRunningWindows(bool) {}

unsigned WindowThreadId(WindowHandle window) {
    return ::GetWindowThreadProcessId(Hwnd(window), nullptr);
}

WindowHandle WaitForDialog(unsigned threadId, WindowHandle owner, unsigned timeoutMs) {
    // Each try starts a new search with found null, so a handle from an earlier try cannot linger.
    const auto ownedDialog = [&] {
        DialogSearch search{Hwnd(owner)};
        ::EnumThreadWindows(threadId, TakeOwnedDialog, reinterpret_cast<LPARAM>(&search));
        return search.found;
    };
    return testing_support::FirstFound(ownedDialog, std::chrono::milliseconds(timeoutMs));
}

bool WaitUntilGone(WindowHandle window, unsigned timeoutMs) {
    return testing_support::WaitUntil([&] { return !::IsWindow(Hwnd(window)); },
                                      std::chrono::milliseconds(timeoutMs));
}

bool IsWindowAlive(WindowHandle window) { return ::IsWindow(Hwnd(window)) != FALSE; }

bool IsShown(WindowHandle window) { return ::IsWindowVisible(Hwnd(window)) != FALSE; }

// Nested dialogs are closed from the inside out over several tries. If A owns B, A is disabled and
// only B gets IDCANCEL; once B has closed, A is enabled again and a later try cancels it. The
// commands are posted, so this thread does not wait inside a dialog's handler. A thread without
// dialogs gives true at once.
bool CancelThreadDialogs(unsigned threadId, unsigned timeoutMs) {
    const auto cancelled = [&] {
        std::vector<HWND> dialogs;
        ::EnumThreadWindows(threadId, CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
        if (dialogs.empty()) return true;
        // An enabled dialog is the innermost one: its owners are disabled.
        for (HWND dialog : dialogs)
            if (::IsWindowEnabled(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ::Sleep(50);
        return false;
    };
    return testing_support::WaitUntil(cancelled, std::chrono::milliseconds(timeoutMs));
}

std::wstring WindowText(WindowHandle window) { return TextOf(Hwnd(window)); }

// A missing control gives a null window and so an empty text, which looks the same as a control
// without text. GetWindowTextW does not fetch the text of a control in another process, so this is
// for dialogs of the test's own process.
std::wstring ControlText(WindowHandle dialog, int id) {
    return TextOf(::GetDlgItem(Hwnd(dialog), id));
}

struct ProgressPositionsShown::Impl {
    HHOOK hook = nullptr;
    // The hook adds positions on the watched thread while a test may read them on its own. The
    // lock is mutable so that the const Positions can take it.
    mutable std::mutex lock;
    std::vector<int> positions;
};

namespace {

// The one recorder whose hook runs; the hook procedure has no context.
ProgressPositionsShown::Impl* activeRecorder = nullptr;

bool IsProgressBar(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return ::lstrcmpiW(name, PROGRESS_CLASSW) == 0;
}

// Range messages count as well, because a new range can force the position inside its limits
// without any message that sets the position.
bool MovesProgressBar(UINT message) {
    switch (message) {
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32: return true;
    default: return false;
    }
}

// Runs once the bar has handled the message, so it reads where the bar stands.
LRESULT CALLBACK RecordProgressPosition(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // lParam may be read as a CWPRETSTRUCT only for HC_ACTION, so that test must stay first.
    if (code == HC_ACTION && MovesProgressBar(call->message) && IsProgressBar(call->hwnd)) {
        // This send passes through the same hook again, but PBM_GETPOS is not among the messages
        // MovesProgressBar accepts, so the recursion ends there. The position is asked for before
        // the lock is taken, so the lock is not held during a send.
        const auto position = static_cast<int>(::SendMessageW(call->hwnd, PBM_GETPOS, 0, 0));
        std::lock_guard<std::mutex> guard(activeRecorder->lock);
        activeRecorder->positions.push_back(position);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

ProgressPositionsShown::ProgressPositionsShown(unsigned threadId)
    : impl_(std::make_unique<Impl>()) {
    // Set before the hook is installed, because the procedure uses the pointer without a null
    // check. Only one recorder may exist at a time: a second would take over the pointer, and the
    // end of either would clear it.
    activeRecorder = impl_.get();
    impl_->hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, RecordProgressPosition, nullptr, threadId);
}

ProgressPositionsShown::~ProgressPositionsShown() {
    // The hook goes first, while the pointer it uses is still set.
    if (impl_->hook) ::UnhookWindowsHookEx(impl_->hook);
    activeRecorder = nullptr;
}

std::vector<int> ProgressPositionsShown::Positions() const {
    // The copy is made under the lock, since a position added meanwhile could move the vector's
    // storage.
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->positions;
}

BoxIcon MessageBoxIcon(WindowHandle box) {
    // The icon control's id: 0x440 under Wine, 0x14 on Windows.
    HWND control = ::GetDlgItem(Hwnd(box), 0x440);
    if (!control) control = ::GetDlgItem(Hwnd(box), 0x14);
    if (!control) return BoxIcon::None;
    const auto icon = reinterpret_cast<HICON>(::SendMessageW(control, STM_GETICON, 0, 0));
    if (!icon) return BoxIcon::None;
    // System icons loaded with a null instance are shared, so loading one again yields the same
    // handle and comparing handles is enough.
    if (icon == ::LoadIconW(nullptr, IDI_ERROR)) return BoxIcon::Error;
    if (icon == ::LoadIconW(nullptr, IDI_WARNING)) return BoxIcon::Warning;
    if (icon == ::LoadIconW(nullptr, IDI_INFORMATION)) return BoxIcon::Information;
    return BoxIcon::Other;
}

// EnumChildWindows also goes into the children of child windows, so texts of nested controls are
// included, and controls without text add empty strings.
std::vector<std::wstring> ControlTexts(WindowHandle dialog) {
    std::vector<std::wstring> texts;
    ::EnumChildWindows(Hwnd(dialog), CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool ShowsIcon(WindowHandle window, IconHandle icon, bool big) {
    return reinterpret_cast<IconHandle>(
               ::SendMessageW(Hwnd(window), WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0)) == icon;
}

IconHandle QueryDragIcon(WindowHandle window) {
    return reinterpret_cast<IconHandle>(::SendMessageW(Hwnd(window), WM_QUERYDRAGICON, 0, 0));
}

bool IsEnabled(WindowHandle window) { return ::IsWindowEnabled(Hwnd(window)) != FALSE; }

Rect WindowRect(WindowHandle window) {
    // Zeroed first, so a failed call gives an empty rectangle at the origin instead of stray
    // values.
    RECT rect{};
    ::GetWindowRect(Hwnd(window), &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

Rect WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right, area.bottom};
}

// The flags make Windows ignore the null insert-after window and the zero width and height, so
// only the position changes and the window is not activated.
void MoveWindowTo(WindowHandle window, int x, int y) {
    ::SetWindowPos(Hwnd(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsControlEnabled(WindowHandle dialog, int id) {
    return ::IsWindowEnabled(::GetDlgItem(Hwnd(dialog), id)) != FALSE;
}

void SetControlEnabled(WindowHandle dialog, int id, bool enabled) {
    ::EnableWindow(::GetDlgItem(Hwnd(dialog), id), enabled);
}

// Posted, not sent: a click whose handler opens a modal dialog would otherwise hold the caller
// until that dialog closed.
void ClickButton(WindowHandle dialog, int id) {
    ::PostMessageW(::GetDlgItem(Hwnd(dialog), id), BM_CLICK, 0, 0);
}

namespace {

// The pointer moved to a point of the screen, as input of the system.
bool MoveTo(POINT at) {
    // Absolute positions run from 0 to 65535 across the primary screen.
    const auto absolute = [](LONG pixel, int screenPixels) {
        // Adding half the divisor rounds to the nearest step. For pixel 4 of 1920, (262144 + 960)
        // / 1920 gives 137; cutting off would give 136, which stands for 3.98 pixels and so falls
        // short of pixel 4. The product fits a 32-bit LONG only up to pixel 32767.
        return static_cast<LONG>((pixel * 65536 + screenPixels / 2) / screenPixels);
    };
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = absolute(at.x, ::GetSystemMetrics(SM_CXSCREEN));
    move.mi.dy = absolute(at.y, ::GetSystemMetrics(SM_CYSCREEN));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // SendInput returns how many events it queued, so anything but 1 means the move was not
    // accepted.
    return ::SendInput(1, &move, sizeof(INPUT)) == 1;
}

// A mouse button pressed and let go where the pointer is.
bool Press(DWORD buttonDown, DWORD buttonUp) {
    // Both events go in one call, so no other input can come between the press and the release.
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = buttonDown;
    press[1].mi.dwFlags = buttonUp;
    return ::SendInput(2, press, sizeof(INPUT)) == 2;
}

// A click of a mouse button at a point of the screen. The pointer settles
// there before the button goes down, as a hand would move it.
bool ClickAt(POINT at, DWORD buttonDown, DWORD buttonUp) {
    if (!MoveTo(at)) return false;
    ::Sleep(100);
    return Press(buttonDown, buttonUp);
}

POINT CentreOf(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A point of the window's caption bar, or false when it has none.
bool CaptionPoint(HWND window, POINT& at) {
    RECT frame{};
    if (!::GetWindowRect(window, &frame)) return false;
    at.x = (frame.left + frame.right) / 2;
    // Walks down the middle column from the top edge, asking the window what lies at each point.
    // The first rows usually belong to the sizing border, so the top edge itself will not do. A
    // window without a caption is tried over its full height.
    for (at.y = frame.top; at.y < frame.bottom; ++at.y)
        if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCAPTION)
            return true;
    return false;
}

}  // namespace

// True means only that the input was queued; the control handles it later, so callers must wait
// for the effect. A missing control gives false without moving the pointer.
bool MouseClick(WindowHandle dialog, int id) {
    RECT rect{};
    if (!::GetWindowRect(::GetDlgItem(Hwnd(dialog), id), &rect)) return false;
    return ClickAt(CentreOf(rect), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

// A right click on the caption bar opens the system menu.
bool ChooseSystemMenuItem(WindowHandle window, unsigned command) {
    const HWND hwnd = Hwnd(window);
    // FALSE asks for the window's own menu and does not reset it. The same handle later gives the
    // item's place and its highlight.
    const HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    // The search runs from the last item down and ends at -1 when the command is absent or there
    // is no menu, which the next test turns into false before anything is clicked.
    int position = menu ? ::GetMenuItemCount(menu) - 1 : -1;
    while (position >= 0 && ::GetMenuItemID(menu, position) != command) --position;
    POINT caption{};
    if (position < 0 || !CaptionPoint(hwnd, caption) ||
        !ClickAt(caption, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP))
        return false;
    // The menu reports its items' places before it has moved to where it
    // opens, and takes a click only once it follows the pointer: the pointer
    // goes onto the item where the menu says it is now, a pixel to and fro,
    // until the item is highlighted.
    LONG nudge = 0;
    const bool highlighted = testing_support::WaitUntil(
        [&] {
            RECT item{};
            // Until the menu is on the screen its items have no usable rectangle, so this try ends
            // and the next one asks again.
            if (!::GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &item) ||
                ::IsRectEmpty(&item))
                return false;
            const POINT centre = CentreOf(item);
            MoveTo({centre.x + nudge, centre.y});
            // The offset goes 0, 1, 0, 1, so each try really moves the pointer; moving it to the
            // place where it already stands need not tell the menu anything.
            nudge = 1 - nudge;
            ::Sleep(50);
            return (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE) !=
                   0;
        },
        std::chrono::milliseconds(5000));
    // The last try left the pointer on the item, so the button is pressed there without another
    // move. Without a highlight nothing is clicked, as the press could land on something else.
    return highlighted && Press(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

// Sends the dialog what a clicked button would have reported, without touching the button. The
// command therefore arrives even when the control is disabled, unlike with MouseClick.
void PostCommand(WindowHandle dialog, int id) {
    ::PostMessageW(Hwnd(dialog), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(Hwnd(dialog), id)));
}

void PostSysCommand(WindowHandle window, unsigned command) {
    ::PostMessageW(Hwnd(window), WM_SYSCOMMAND, command, 0);
}

bool PressKey(unsigned threadId, Key key) {
    const HWND focus = FocusedWindow(threadId);
    if (!focus) return false;
    const HWND topLevel = ::GetAncestor(focus, GA_ROOT);
    // Keyboard input goes to the foreground window, whatever thread was asked about. Windows may
    // refuse the switch, so the foreground is checked again, and the key is not sent if it would
    // reach another window.
    if (::GetForegroundWindow() != topLevel) ::SetForegroundWindow(topLevel);
    if (::GetForegroundWindow() != topLevel) return false;
    INPUT strokes[2] = {};
    strokes[0].type = INPUT_KEYBOARD;
    strokes[0].ki.wVk = VirtualKey(key);
    // The release must name the same key as the press, so the stroke is copied and only the key-up
    // flag added.
    strokes[1] = strokes[0];
    strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, strokes, sizeof(INPUT)) == 2;
}

// Zero stands for no focus, but also for a focused window that has no control id.
int FocusedControlId(unsigned threadId) {
    const HWND focus = FocusedWindow(threadId);
    return focus ? ::GetDlgCtrlID(focus) : 0;
}

namespace {

BOOL CALLBACK TakeDroppedList(HWND window, LPARAM param) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    // ComboLBox is the system's class for the list of a combo box. That window exists while the
    // list is closed too, so visibility is what shows that it is dropped down.
    if (!::IsWindowVisible(window) || std::wstring(className) != L"ComboLBox") return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

// The list that a drop-down list of the thread shows while it is dropped
// down, or null.
HWND DroppedList(DWORD threadId) {
    HWND list = nullptr;
    ::EnumThreadWindows(threadId, TakeDroppedList, reinterpret_cast<LPARAM>(&list));
    return list;
}

}  // namespace

// A click on the closed box drops its list down; a click on the entry picks
// it and closes the list. The entry's place comes from the list's item
// height and first shown entry, messages without pointers, which reach the
// list of another process too.
void PickComboEntry(WindowHandle dialog, int id, int index) {
    // The list is a separate window outside the dialog, so it is looked for through the thread
    // that owns the combo box.
    const DWORD thread = ::GetWindowThreadProcessId(::GetDlgItem(Hwnd(dialog), id), nullptr);
    HWND list = nullptr;
    // The wait also stores the list's handle for the steps below. If the click or the wait fails,
    // the method returns without a choice, and callers learn of it only by checking the selection.
    if (!MouseClick(dialog, id) ||
        !testing_support::WaitUntil([&] { return (list = DroppedList(thread)) != nullptr; },
                                    std::chrono::milliseconds(5000)))
        return;
    const auto height = static_cast<LONG>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const auto top = static_cast<LONG>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    RECT client{};
    ::GetClientRect(list, &client);
    // The point is the middle of the entry's row: index 5 with first shown entry 2 and height 16
    // gives 3 * 16 + 8 = 56. Nothing scrolls the list here, so the entry must be among those
    // shown.
    POINT entry{client.right / 2, (index - top) * height + height / 2};
    ::ClientToScreen(list, &entry);
    ClickAt(entry, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    // Waits for the list to close, so that a caller does not go on while it still covers the
    // dialog.
    testing_support::WaitUntil([&] { return !::IsWindowVisible(list); },
                               std::chrono::milliseconds(5000));
}

void SetComboEntries(WindowHandle dialog, int id, const std::vector<std::wstring>& entries,
                     int selected) {
    CComboBox combo;
    combo.Attach(::GetDlgItem(Hwnd(dialog), id));
    // The old entries go first and the selection is set last, because the index refers to the
    // filled list.
    combo.ResetContent();
    for (const std::wstring& entry : entries) combo.AddString(entry);
    combo.SetCurSel(selected);
}

std::vector<std::wstring> ComboEntries(WindowHandle dialog, int id) {
    CComboBox combo;
    combo.Attach(::GetDlgItem(Hwnd(dialog), id));
    // A negative count, which combo boxes use to report an error, would become a huge size when
    // converted, so it is raised to 0.
    std::vector<std::wstring> entries(static_cast<size_t>(std::max(combo.GetCount(), 0)));
    for (size_t i = 0; i < entries.size(); ++i) combo.GetLBText(static_cast<int>(i), entries[i]);
    return entries;
}

// Gives CB_ERR, which is -1, when no entry is selected.
int ComboSelection(WindowHandle dialog, int id) {
    return static_cast<int>(::SendDlgItemMessageW(Hwnd(dialog), id, CB_GETCURSEL, 0, 0));
}

int ProgressPosition(WindowHandle dialog, int id) {
    return static_cast<int>(::SendDlgItemMessageW(Hwnd(dialog), id, PBM_GETPOS, 0, 0));
}

// Bit 0 of the mask is drive A, so E is 1 << 4 = 0x10 and K is 1 << 10 = 0x400. The message must
// be sent, not posted: the structure lives on this stack only until the call returns, and the
// window's answer is the result.
LResult SendVolumeChange(WindowHandle window, unsigned event, std::uint32_t unitMask) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = unitMask;
    return ::SendMessageW(Hwnd(window), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

LResult SendDeviceChangeWithoutData(WindowHandle window, unsigned event) {
    return ::SendMessageW(Hwnd(window), WM_DEVICECHANGE, event, 0);
}

// Gives tests the system's own answer to compare with what a window returns.
LResult DefaultDeviceChangeResult(unsigned event) {
    return ::DefWindowProcW(::GetDesktopWindow(), WM_DEVICECHANGE, event, 0);
}

std::vector<std::wstring> SystemMenuItems(WindowHandle window) {
    const HMENU menu = ::GetSystemMenu(Hwnd(window), FALSE);
    std::vector<std::wstring> items;
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    // Separators have no text and add empty strings, so an item's index in the result is its
    // position in the menu. Longer texts are cut to 127 characters.
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        items.emplace_back(text);
    }
    return items;
}

// The system's wait cursor is shared, so loading it again gives the same handle to compare with.
bool IsWaitCursorShown() { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT); }

// Acts out the message a window gets when the mouse moves over its client area. True means that
// the window says it set the cursor itself.
bool SendMouseOverCursor(WindowHandle window) {
    return ::SendMessageW(Hwnd(window), WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) != FALSE;
}

struct DocumentHandler::Impl {};

DocumentHandler::DocumentHandler(const std::wstring& extension, const std::wstring& progId,
                                 const std::wstring& program)
    : extension_(extension), progId_(progId) {
    if (program.empty()) return;  // the tests' prefix has none for their types
    // Both parts are quoted so that paths with spaces stay one argument each; the shell puts the
    // document's path in place of %1.
    const std::wstring command = L"\"" + program + L"\" \"%1\"";
    // A null value name writes the key's default value, and a missing key is created. The size is
    // in bytes and counts the terminator: a text of 3 characters takes (3 + 1) * 2 = 8.
    const auto setDefault = [](const std::wstring& key, const std::wstring& value) {
        return ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
               ERROR_SUCCESS;
    };
    // The extension points to the progId, and the progId's open command names the program. Both
    // must be written to count as registered; if the first fails, the second is not tried.
    registered_ =
        setDefault(extension_, progId_) && setDefault(progId_ + L"\\shell\\open\\command", command);
}

// The progId holds the nested shell\open\command keys, so it needs the tree call; RegDeleteKeyW
// removes only a key without subkeys.
DocumentHandler::~DocumentHandler() {
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, progId_.c_str());
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, extension_.c_str());
}

struct ProgramRun::Impl {
    // A null hProcess is the mark of a program that did not start; Started, WaitForExit and the
    // destructor rely on it.
    PROCESS_INFORMATION process{};
};

ProgramRun::ProgramRun(const std::wstring& exePath) : impl_(std::make_unique<Impl>()) {
    // CreateProcessW may write into the command line, so it gets a string of its own that can be
    // changed.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &impl_->process)) {
        impl_->process = PROCESS_INFORMATION{};
    }
}

ProgramRun::~ProgramRun() {
    if (!impl_->process.hProcess) return;
    // A wait of 0 ms only asks whether the program still runs. Termination is not finished when
    // TerminateProcess returns, so up to 5 seconds are allowed for the process to end before its
    // handles are closed.
    if (::WaitForSingleObject(impl_->process.hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(impl_->process.hProcess, 1);
        ::WaitForSingleObject(impl_->process.hProcess, 5000);
    }
    ::CloseHandle(impl_->process.hThread);
    ::CloseHandle(impl_->process.hProcess);
}

bool ProgramRun::Started() const { return impl_->process.hProcess != nullptr; }

// Finds only a visible window of the dialog class, so the program's main window must be a dialog.
WindowHandle ProgramRun::WaitForMainWindow(unsigned timeoutMs) {
    const auto mainWindow = [&] {
        ProcessSearch search{impl_->process.dwProcessId};
        ::EnumWindows(TakeProcessDialog, reinterpret_cast<LPARAM>(&search));
        return search.found;
    };
    return testing_support::FirstFound(mainWindow, std::chrono::milliseconds(timeoutMs));
}

// False covers both a program that never started and one still running at the timeout; Started
// tells them apart.
bool ProgramRun::WaitForExit(unsigned timeoutMs) {
    return Started() && ::WaitForSingleObject(impl_->process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace ui_driver
