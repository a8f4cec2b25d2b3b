// CDialog on Qt: DoModal runs the dialog's window (DialogWindow) from its
// template; EndDialog ends it.
#include "framework/Dialog.h"
#include "framework/qt/QtBackend.h"

using framework::qt::DialogWindow;
using framework::qt::WidgetOf;

std::intptr_t CDialog::DoModal() {
    const framework::qt::DialogTemplate* layout = framework::qt::FindDialogTemplate(m_nTemplateId);
    if (!layout) return -1;
    CWnd* owner = Owner();
    DialogWindow window(*this, *layout);
    return window.RunModal(owner ? WidgetOf(owner->GetSafeHwnd()) : nullptr);
}

void CDialog::EndDialog(int result) {
    if (DialogWindow* dialog = DialogWindow::Of(m_hWnd)) dialog->End(result);
}
