// The portable half of message maps: a message of a dialog's window goes to
// its map's entry, else to the dialog's own handling of WM_INITDIALOG, IDOK
// and IDCANCEL; Default() hands the message being handled to the backend.
#include "framework/Dialog.h"

namespace {

unsigned LowWord(platform::WParam value) { return static_cast<unsigned>(value & 0xFFFF); }
unsigned HighWord(platform::WParam value) { return static_cast<unsigned>((value >> 16) & 0xFFFF); }

bool Matches(const MessageMapEntry& entry, unsigned message, platform::WParam wParam) {
    if (entry.message != message) return false;
    if (message != platform::msg::Command) return true;
    return entry.notifyCode == HighWord(wParam) &&
           static_cast<int>(LowWord(wParam)) == entry.controlId;
}

}  // namespace

platform::LResult CWnd::Default() {
    m_bDefaultPending = true;
    const platform::LResult result = platform::DefaultDialogProc(
        m_hWnd, m_currentMessage.message, m_currentMessage.wParam, m_currentMessage.lParam);
    m_bDefaultPending = false;
    return result;
}

bool CDialog::Dispatch(unsigned message, platform::WParam wParam, platform::LParam lParam,
                       platform::LResult& result) {
    const bool askedByDefault = m_bDefaultPending && message == m_currentMessage.message &&
                                wParam == m_currentMessage.wParam &&
                                lParam == m_currentMessage.lParam;
    if (askedByDefault) {
        m_bDefaultPending = false;
        return false;
    }
    const CurrentMessage outer = m_currentMessage;
    m_currentMessage = {message, wParam, lParam};
    bool handled = false;
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (Matches(entry, message, wParam)) {
            result = entry.invoke(*this, wParam, lParam);
            handled = true;
            break;
        }
    }
    if (!handled) handled = DispatchOwn(message, wParam, result);
    m_currentMessage = outer;
    return handled;
}

bool CDialog::DispatchOwn(unsigned message, platform::WParam wParam, platform::LResult& result) {
    if (message == platform::msg::InitDialog) {
        result = OnInitDialog();
        return true;
    }
    if (message != platform::msg::Command || HighWord(wParam) != platform::notify::ButtonClicked)
        return false;
    switch (static_cast<int>(LowWord(wParam))) {
    case platform::cmd::Ok: OnOK(); return true;
    case platform::cmd::Cancel: OnCancel(); return true;
    default: return false;
    }
}
