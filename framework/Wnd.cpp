// The portable half of windows: Default() hands the message being handled to
// the backend's default handling.
#include "framework/Wnd.h"

#include "framework/Dialog.h"

platform::LResult CWnd::Default() {
    m_bDefaultPending = true;
    const platform::LResult result = framework::DefaultDialogProc(
        m_hWnd, m_currentMessage.message, m_currentMessage.wParam, m_currentMessage.lParam);
    m_bDefaultPending = false;
    return result;
}
