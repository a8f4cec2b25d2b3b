// The Copy windows' peer: a plain Win32 program, written straight on the
// system's calls, that shows the program's three windows of a copy from the
// program's own templates and manifest: the main dialog, whose Copy button
// (focused) opens the progress dialog, which ends once it has shown (after
// the program's start delay, which the benchmark does not count), and then the
// box "Confirm". No worker, no framework, no texts of the program's.
#include "platform/win32/WindowsApi.h"
#include "ui/resource.h"

namespace {

constexpr UINT_PTR kEndTimer = 1;
constexpr UINT kShownMs = 50;

void Center(HWND dialog, HWND over) {
    RECT own, parent;
    ::GetWindowRect(dialog, &own);
    ::GetWindowRect(over, &parent);
    ::SetWindowPos(dialog, nullptr, (parent.left + parent.right - (own.right - own.left)) / 2,
                   (parent.top + parent.bottom - (own.bottom - own.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK Progress(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ::SendDlgItemMessageW(dialog, IDC_PROGRESS_COPY, PBM_SETRANGE, 0, MAKELPARAM(0, 500));
        ::SendDlgItemMessageW(dialog, IDC_PROGRESS_COPY, PBM_SETPOS, 0, 0);
        Center(dialog, ::GetParent(dialog));
        ::SetWindowTextW(dialog, L"Copy");
        ::SetTimer(dialog, kEndTimer, kShownMs, nullptr);
        return TRUE;
    case WM_TIMER:
        if (wParam != kEndTimer) return FALSE;
        ::KillTimer(dialog, kEndTimer);
        ::EndDialog(dialog, IDOK);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK Main(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        // At the screen's right edge, beside the program's window.
        RECT own;
        ::GetWindowRect(dialog, &own);
        ::SetWindowPos(dialog, nullptr, ::GetSystemMetrics(SM_CXSCREEN) - (own.right - own.left), 0,
                       0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowTextW(dialog, L"Minimal copy windows");
        ::SetFocus(::GetDlgItem(dialog, IDC_BUTTON_COPY));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_BUTTON_COPY) {
            ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_COPY_DIALOG),
                              dialog, Progress, 0);
            ::MessageBoxW(dialog, L"Copying was completed.", L"Confirm",
                          MB_ICONINFORMATION | MB_OK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE: ::EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_542UPDATETOOL_DIALOG), nullptr, Main, 0);
    return 0;
}
