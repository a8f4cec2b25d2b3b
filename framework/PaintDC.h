#pragma once
// The device context of one WM_PAINT, from its start to its end.
#include "framework/Wnd.h"

namespace framework {

using DeviceContext = void*;

}  // namespace framework

class CPaintDC {
public:
    explicit CPaintDC(CWnd& window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    framework::DeviceContext GetSafeHdc() const { return m_hDC; }
    bool DrawIcon(int x, int y, framework::IconHandle icon);

private:
    CWnd& m_window;
    framework::DeviceContext m_hDC;
    alignas(8) unsigned char m_paintData[128];  // the system's record of this paint
};
