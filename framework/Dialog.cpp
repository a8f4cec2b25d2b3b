// The portable half of dialogs: a message of a dialog's window goes to its
// map's entry, else to the dialog's own handling of WM_INITDIALOG, IDOK and
// IDCANCEL; data exchange and the standard commands.
#include "framework/Dialog.h"

#include "framework/App.h"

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
    if (const MessageMapEntry* entry = FindEntry(GetMessageMap(), message, wParam)) {
        result = entry->invoke(*this, wParam, lParam);
        handled = true;
    }
    if (!handled) handled = DispatchOwn(message, wParam, result);
    m_currentMessage = outer;
    return handled;
}

bool CDialog::DispatchOwn(unsigned message, platform::WParam wParam, platform::LResult& result) {
    if (message == framework::msg::InitDialog) {
        result = OnInitDialog();
        return true;
    }
    if (message != framework::msg::Command ||
        framework::NotifyCode(wParam) != framework::notify::ButtonClicked)
        return false;
    switch (framework::CommandId(wParam)) {
    case framework::cmd::Ok: OnOK(); return true;
    case framework::cmd::Cancel: OnCancel(); return true;
    default: return false;
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::wstring& value) {
    CWnd control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (pDX->m_bSaveAndValidate)
        value = control.GetWindowText();
    else
        control.SetWindowText(value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (!control.GetSafeHwnd()) control.Attach(pDX->m_pDlgWnd->GetDlgItem(id).GetSafeHwnd());
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(&exchange);
    return true;
}

bool CDialog::OnInitDialog() { return UpdateData(false); }

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(framework::cmd::Ok);
}

void CDialog::OnCancel() { EndDialog(framework::cmd::Cancel); }

const MessageMap& CDialog::GetMessageMap() const {
    static const MessageMap none;
    return none;
}

CWnd* CDialog::Owner() const {
    if (m_pParentWnd) return m_pParentWnd;
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd != this ? app->m_pMainWnd : nullptr;
}
