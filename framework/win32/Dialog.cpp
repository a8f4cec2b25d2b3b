// Modal dialogs on template resources, on Win32: the dialog procedure keeps
// the CDialog in DWLP_USER and hands every message to CDialog::Dispatch.
#include "platform/win32/WindowsApi.h"

#include "framework/App.h"
#include "framework/Dialog.h"
#include "framework/Icon.h"
#include "framework/Messages.h"
#include "platform/AppMessages.h"

namespace {

static_assert(framework::msg::Destroy == WM_DESTROY);
static_assert(framework::msg::Paint == WM_PAINT);
static_assert(framework::msg::Close == WM_CLOSE);
static_assert(framework::msg::IconEraseBackground == WM_ICONERASEBKGND);
static_assert(framework::msg::QueryDragIcon == WM_QUERYDRAGICON);
static_assert(framework::msg::InitDialog == WM_INITDIALOG);
static_assert(framework::msg::Command == WM_COMMAND);
static_assert(framework::msg::SysCommand == WM_SYSCOMMAND);
static_assert(framework::msg::Timer == WM_TIMER);
static_assert(framework::msg::DeviceChange == WM_DEVICECHANGE);
static_assert(platform::kFirstAppMessage == WM_APP);
static_assert(framework::notify::ButtonClicked == BN_CLICKED);
static_assert(framework::notify::ComboSelChange == CBN_SELCHANGE);
static_assert(framework::cmd::Ok == IDOK && framework::cmd::Cancel == IDCANCEL);
static_assert(framework::cmd::Retry == IDRETRY);
static_assert(framework::cmd::SysClose == SC_CLOSE);
static_assert(framework::mb::Ok == MB_OK && framework::mb::RetryCancel == MB_RETRYCANCEL);
static_assert(framework::mb::IconError == MB_ICONERROR);
static_assert(framework::mb::IconWarning == MB_ICONWARNING);
static_assert(framework::mb::IconInformation == MB_ICONINFORMATION);

// Messages whose result the dialog procedure returns itself instead of
// leaving it in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

INT_PTR InitDialog(CDialog& dialog, HWND window, WPARAM wParam, LPARAM lParam) {
    RECT before{};
    ::GetWindowRect(window, &before);
    platform::LResult result = 0;
    dialog.Dispatch(WM_INITDIALOG, wParam, lParam, result);
    RECT after{};
    ::GetWindowRect(window, &after);
    // A dialog that did not place itself opens centred.
    if (::IsWindow(window) && SameRect(before, after)) dialog.CenterWindow();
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

// The property of an icon control that holds the icon of its template while
// the control shows a copy at another size.
constexpr wchar_t kTemplateIconProperty[] = L"ut.templateIcon";

// Per-monitor DPI awareness (V2) lets the dialog manager rescale a dialog,
// its controls and its font when the window moves to a monitor of another
// DPI, but an icon control keeps its image: each one shows the icon of its
// template again, reloaded from the resource at the icon size of the new DPI.
void RescaleIconControls(HWND dialog, UINT dpi) {
    // The system's icon size is that of the system's DPI.
    const HDC screen = ::GetDC(nullptr);
    const int systemDpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    const int size = ::MulDiv(framework::SystemIconSize().cx, static_cast<int>(dpi), systemDpi);
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        if ((::GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
        auto* original = static_cast<HICON>(::GetPropW(control, kTemplateIconProperty));
        if (!original)
            original = reinterpret_cast<HICON>(::SendMessageW(control, STM_GETICON, 0, 0));
        if (!original) continue;
        auto* scaled =
            static_cast<HICON>(::CopyImage(original, IMAGE_ICON, size, size, LR_COPYFROMRESOURCE));
        if (!scaled) continue;
        ::SetPropW(control, kTemplateIconProperty, original);
        auto* previous = reinterpret_cast<HICON>(
            ::SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(scaled), 0));
        if (previous != original) ::DestroyIcon(previous);
    }
}

// The copies end with the dialog; the icons of the template are shared.
void ReleaseScaledIcons(HWND dialog) {
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        auto* original = static_cast<HICON>(::RemovePropW(control, kTemplateIconProperty));
        if (!original) continue;
        ::DestroyIcon(reinterpret_cast<HICON>(
            ::SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(original), 0)));
    }
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR && KeepWaitCursor(window)) return TRUE;
    if (message == WM_DPICHANGED) RescaleIconControls(window, LOWORD(wParam));
    if (message == WM_DESTROY) ReleaseScaledIcons(window);
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->Attach(window);
        return InitDialog(*dialog, window, wParam, lParam);
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!dialog) return FALSE;
    platform::LResult result = 0;
    const bool handled = dialog->Dispatch(message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->Attach(nullptr);
    }
    if (!handled) return FALSE;
    if (ReturnsResultDirectly(message)) return result;
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

std::intptr_t CDialog::DoModal() {
    CWnd* owner = Owner();
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId),
                             owner ? Hwnd(owner->GetSafeHwnd()) : nullptr, DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result) { ::EndDialog(Hwnd(m_hWnd), result); }

namespace framework {

LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
    return ::DefDlgProcW(Hwnd(dialog), message, wParam, lParam);
}

}  // namespace framework
