#pragma once
// The device context of one WM_PAINT, from its start to its end.
#include "framework/Wnd.h"

namespace platform {

using DeviceContext = void*;

}  // namespace platform

class CPaintDC {
public:
    explicit CPaintDC(CWnd& window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    platform::DeviceContext GetSafeHdc() const { return m_hDC; }
    bool DrawIcon(int x, int y, platform::IconHandle icon);

private:
    CWnd& m_window;
    platform::DeviceContext m_hDC;
    alignas(8) unsigned char m_paintData[128];  // the system's record of this paint
};
