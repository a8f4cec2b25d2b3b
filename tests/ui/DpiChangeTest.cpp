// A change of DPI as Windows tells a per-monitor aware program when its
// window moves onto a monitor of another scale: WM_DPICHANGED, sent here as
// the system sends it (Wine 8 never sends it: it knows one DPI for every
// monitor). The dialog manager rescales the dialogs themselves; the About
// box's icon comes back at the icon size of the new DPI, and the drive list
// keeps its entries and its selection.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include "framework/Icon.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

HWND IconControl(HWND dialog) {
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT))
        if ((::GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return control;
    return nullptr;
}

// The width of the image an icon control shows, in pixels.
int IconWidth(HWND control) {
    ICONINFO info{};
    if (!::GetIconInfo(reinterpret_cast<HICON>(::SendMessageW(control, STM_GETICON, 0, 0)), &info))
        return 0;
    BITMAP mask{};
    ::GetObjectW(info.hbmMask, sizeof mask, &mask);
    ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

// WM_DPICHANGED with the new DPI and the window's place as the suggested one.
void SendDpiChange(WindowHandle window, int dpi) {
    RECT place{};
    ::GetWindowRect(Hwnd(window), &place);
    ::SendMessageW(Hwnd(window), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&place));
}

int SystemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

TEST(DpiChange, TheAboutBoxIconFollowsTheScaleAndTheDriveListStays) {
    RunMainWindow(0, [](unsigned ui, WindowHandle main) {
        const std::vector<std::wstring> drives{L"E:\\ (Removable Disk)", L"F:\\ (Removable Disk)"};
        SetComboEntries(main, IDC_COMBO_DRIVE, drives, 1);
        PostSysCommand(main, IDM_ABOUTBOX);
        WindowHandle about = ExpectDialog(ui, main);
        ASSERT_NE(about, nullptr);
        const HWND icon = IconControl(Hwnd(about));
        ASSERT_NE(icon, nullptr);
        const int systemDpi = SystemDpi();
        const int systemSize = ::GetSystemMetrics(SM_CXICON);
        EXPECT_EQ(IconWidth(icon), systemSize);
        for (const int dpi : {systemDpi * 2, systemDpi * 3 / 2, systemDpi}) {
            SendDpiChange(about, dpi);
            EXPECT_EQ(IconWidth(icon), ::MulDiv(systemSize, dpi, systemDpi)) << dpi << " DPI";
        }
        ClickButton(about, cmd::Ok);
        EXPECT_TRUE(WaitUntilGone(about));

        SendDpiChange(main, systemDpi * 2);
        EXPECT_EQ(ComboEntries(main, IDC_COMBO_DRIVE), drives);
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 1);
        EXPECT_TRUE(ShowsIcon(main, LoadIconResource(IDR_MAINFRAME), true));
    });
}
