// Paint contexts on Win32: BeginPaint and EndPaint around one WM_PAINT.
#include "platform/win32/WindowsApi.h"

#include "framework/PaintDC.h"

// Begins painting in the constructor and ends it in the destructor, both using the PAINTSTRUCT
// kept in m_paintData; the build stops if that structure exceeds 128 bytes or needs alignment
// above 8.
static_assert(sizeof(PAINTSTRUCT) <= 128 && alignof(PAINTSTRUCT) <= 8);

CPaintDC::CPaintDC(CWnd& window) : m_window(window) {
    m_hDC = ::BeginPaint(Hwnd(window.GetSafeHwnd()), reinterpret_cast<PAINTSTRUCT*>(m_paintData));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(Hwnd(m_window.GetSafeHwnd()), reinterpret_cast<PAINTSTRUCT*>(m_paintData));
}

bool CPaintDC::DrawIcon(int x, int y, framework::IconHandle icon) {
    return ::DrawIcon(static_cast<HDC>(m_hDC), x, y, static_cast<HICON>(icon)) != FALSE;
}
