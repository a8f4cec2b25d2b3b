// The portable half of dialogs: data exchange and the standard commands.
#include "framework/Dialog.h"

#include "framework/App.h"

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
    if (UpdateData(true)) EndDialog(platform::cmd::Ok);
}

void CDialog::OnCancel() { EndDialog(platform::cmd::Cancel); }

const MessageMap& CDialog::GetMessageMap() const {
    static const MessageMap none;
    return none;
}

CWnd* CDialog::Owner() const {
    if (m_pParentWnd) return m_pParentWnd;
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd != this ? app->m_pMainWnd : nullptr;
}
