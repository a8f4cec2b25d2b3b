// The Win32 half of the dialog framework: windows, modal dialogs on template
// resources, the dialog procedure that forwards to CDialog::Dispatch, paint
// contexts and the system menu.
#include "platform/win32/WindowsApi.h"

#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"

namespace {

// Connects dialog objects to the windows the system makes for them. DoModal hands the object's
// address to DialogBoxParamW, DialogProc gets it back with WM_INITDIALOG, stores it in DWLP_USER
// and attaches the handle, and later messages find the object there until WM_NCDESTROY clears
// both. The CWnd members work on the attached handle, so a dialog can use them only between those
// two messages. The assertions keep the portable constants equal to the system's, as numbers and
// flags pass through untranslated.
static_assert(platform::msg::Destroy == WM_DESTROY);
static_assert(platform::msg::Paint == WM_PAINT);
static_assert(platform::msg::Close == WM_CLOSE);
static_assert(platform::msg::IconEraseBackground == WM_ICONERASEBKGND);
static_assert(platform::msg::QueryDragIcon == WM_QUERYDRAGICON);
static_assert(platform::msg::InitDialog == WM_INITDIALOG);
static_assert(platform::msg::Command == WM_COMMAND);
static_assert(platform::msg::SysCommand == WM_SYSCOMMAND);
static_assert(platform::msg::Timer == WM_TIMER);
static_assert(platform::msg::DeviceChange == WM_DEVICECHANGE);
static_assert(platform::msg::App == WM_APP);
static_assert(platform::notify::ButtonClicked == BN_CLICKED);
static_assert(platform::notify::ComboSelChange == CBN_SELCHANGE);
static_assert(platform::cmd::Ok == IDOK && platform::cmd::Cancel == IDCANCEL);
static_assert(platform::cmd::Retry == IDRETRY);
static_assert(platform::cmd::SysClose == SC_CLOSE);
static_assert(platform::mb::Ok == MB_OK && platform::mb::RetryCancel == MB_RETRYCANCEL);
static_assert(platform::mb::IconError == MB_ICONERROR);
static_assert(platform::mb::IconWarning == MB_ICONWARNING);
static_assert(platform::mb::IconInformation == MB_ICONINFORMATION);
// CPaintDC keeps its PAINTSTRUCT in the raw bytes of m_paintData, so the structure has to stay
// within these bounds; on 64-bit Windows it takes 72 bytes.
static_assert(sizeof(PAINTSTRUCT) <= 128 && alignof(PAINTSTRUCT) <= 8);

HWND Hwnd(platform::WindowHandle window) { return static_cast<HWND>(window); }

// Messages whose result the dialog procedure returns itself instead of
// leaving it in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

INT_PTR InitDialog(CDialog& dialog, HWND window, WPARAM wParam, LPARAM lParam) {
    // The rectangle is taken before and after the handler, and any difference counts as placing: a
    // handler that only resizes the dialog also keeps it from being centred.
    RECT before{};
    ::GetWindowRect(window, &before);
    platform::LResult result = 0;
    dialog.Dispatch(WM_INITDIALOG, wParam, lParam, result);
    RECT after{};
    ::GetWindowRect(window, &after);
    // A dialog that did not place itself opens centred.
    if (::IsWindow(window) && SameRect(before, after)) dialog.CenterWindow();
    // Nonzero asks the system to set the initial focus; zero says the handler has set it.
    return result;
}

// While the application shows the wait cursor, its windows keep it when the
// mouse moves over them.
bool KeepWaitCursor(HWND window) {
    if (!AfxGetApp() || !AfxGetApp()->IsWaitCursorShown()) return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
    return true;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR && KeepWaitCursor(window)) return TRUE;
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        // Attached before the handler runs, because the handler's own CWnd calls need the handle.
        dialog->Attach(window);
        return InitDialog(*dialog, window, wParam, lParam);
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    // Some messages, such as WM_SETFONT, come before WM_INITDIALOG has stored the object; FALSE
    // leaves them to the default handling.
    if (!dialog) return FALSE;
    platform::LResult result = 0;
    const bool handled = dialog->Dispatch(message, wParam, lParam, result);
    // The last message of a window: the object sees it with its handle still attached, and only
    // then are the two separated, so no stale handle stays behind.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->Attach(nullptr);
    }
    if (!handled) return FALSE;
    // TRUE tells the system to take the answer from DWLP_MSGRESULT, so a handled message can
    // answer 0 without looking unhandled. The slot is written after Dispatch, since messages
    // nested in the handler may have overwritten it.
    if (ReturnsResultDirectly(message)) return result;
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

bool CSystemMenu::AppendSeparator() {
    return ::AppendMenuW(static_cast<HMENU>(m_hMenu), MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool CSystemMenu::AppendItem(unsigned command, const std::wstring& text) {
    return ::AppendMenuW(static_cast<HMENU>(m_hMenu), MF_STRING, command, text.c_str()) != FALSE;
}

void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowTextW(Hwnd(m_hWnd), text.c_str()); }

std::wstring CWnd::GetWindowText() const {
    // One character more than the length leaves room for the terminator, and the count actually
    // copied then cuts the string: "Copy" gives a buffer of 5 and a result of 4. An empty title or
    // a failure gives an empty string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(Hwnd(m_hWnd))) + 1, L'\0');
    text.resize(static_cast<size_t>(
        ::GetWindowTextW(Hwnd(m_hWnd), text.data(), static_cast<int>(text.size()))));
    return text;
}

// An id that no control has gives a CWnd made from a null handle.
CWnd CWnd::GetDlgItem(int id) const { return CWnd(::GetDlgItem(Hwnd(m_hWnd), id)); }

// The result is the earlier state, not success: true means that the window was disabled before the
// call.
bool CWnd::EnableWindow(bool enable) { return ::EnableWindow(Hwnd(m_hWnd), enable) != FALSE; }

bool CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(Hwnd(m_hWnd)) != FALSE; }

bool CWnd::IsIconic() const { return ::IsIconic(Hwnd(m_hWnd)) != FALSE; }

platform::Rect CWnd::GetClientRect() const {
    RECT client{};
    ::GetClientRect(Hwnd(m_hWnd), &client);
    return {client.left, client.top, client.right, client.bottom};
}

void CWnd::CenterWindow() {
    const HWND window = Hwnd(m_hWnd);
    const HWND owner = ::GetWindow(window, GW_OWNER);
    RECT area{};
    // A hidden or minimised owner has no useful place on the screen, so the work area of the
    // window's monitor, without the taskbar, is used instead.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        MONITORINFO monitor{};
        // GetMonitorInfoW fails unless the size is filled in first.
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcWork;
    }
    RECT own{};
    ::GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Half of the space left over goes before the window: 400 by 300 in an area of 1920 by 1040 at
    // the origin lands at 760, 370. A window larger than the area sticks out on both sides.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetIcon(platform::IconHandle icon, bool big) {
    ::SendMessageW(Hwnd(m_hWnd), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(icon));
}

CSystemMenu CWnd::GetSystemMenu() const {
    // FALSE gives the window's own copy of the menu, which can be changed; TRUE would reset it to
    // the standard one.
    return CSystemMenu(::GetSystemMenu(Hwnd(m_hWnd), FALSE));
}

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    return ::MessageBoxW(Hwnd(m_hWnd), text.c_str(), caption.c_str(), flags);
}

bool CWnd::SetTimer(std::uintptr_t id, unsigned periodMs) {
    // With no callback given, each tick arrives as WM_TIMER. Setting an id already in use replaces
    // that timer.
    return ::SetTimer(Hwnd(m_hWnd), id, periodMs, nullptr) != 0;
}

bool CWnd::KillTimer(std::uintptr_t id) { return ::KillTimer(Hwnd(m_hWnd), id) != FALSE; }

bool CWnd::PostMessage(unsigned message, platform::WParam wParam, platform::LParam lParam) {
    // Returns before the message is handled, so whatever lParam points to has to live until then.
    return ::PostMessageW(Hwnd(m_hWnd), message, wParam, lParam) != FALSE;
}

platform::LResult CWnd::SendMessage(unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    return ::SendMessageW(Hwnd(m_hWnd), message, wParam, lParam);
}

std::intptr_t CDialog::DoModal() {
    HWND owner = m_pParentWnd ? Hwnd(m_pParentWnd->GetSafeHwnd()) : nullptr;
    // A dialog without a parent is owned by the main window, which is then disabled while the
    // dialog runs. The main window itself, or a dialog shown before there is one, gets no owner.
    if (!m_pParentWnd && AfxGetApp() && AfxGetApp()->m_pMainWnd != this &&
        AfxGetApp()->m_pMainWnd) {
        owner = Hwnd(AfxGetApp()->m_pMainWnd->GetSafeHwnd());
    }
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), owner,
                             DialogProc, reinterpret_cast<LPARAM>(this));
}

// Only marks the dialog as ended; it closes once the handler has returned, and DoModal then
// returns this result.
void CDialog::EndDialog(int result) { ::EndDialog(Hwnd(m_hWnd), result); }

CPaintDC::CPaintDC(CWnd& window) : m_window(window) {
    // BeginPaint also clears the update region, without which WM_PAINT would keep coming. EndPaint
    // needs the same structure, hence the member.
    m_hDC = ::BeginPaint(Hwnd(window.GetSafeHwnd()), reinterpret_cast<PAINTSTRUCT*>(m_paintData));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(Hwnd(m_window.GetSafeHwnd()), reinterpret_cast<PAINTSTRUCT*>(m_paintData));
}

bool CPaintDC::DrawIcon(int x, int y, platform::IconHandle icon) {
    return ::DrawIcon(static_cast<HDC>(m_hDC), x, y, static_cast<HICON>(icon)) != FALSE;
}

namespace platform {

LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
    // DefDlgProcW calls the dialog procedure first, so a handler passing on its current message is
    // entered again.
    return ::DefDlgProcW(Hwnd(dialog), message, wParam, lParam);
}

}  // namespace platform
