// CDialog on Qt: DoModal runs the dialog's window (DialogWindow) from its
// template; EndDialog ends it; DefaultDialogProc handles what a dialog's
// message map leaves.
#include "framework/Dialog.h"

#include "framework/qt/QtBackend.h"
#include "platform/Drives.h"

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

namespace framework {

// The dialog manager's and the window manager's defaults: the close box
// closes, WM_CLOSE presses Cancel, and device changes other than arrivals
// and removals are granted.
LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
    case msg::SysCommand:
        if ((wParam & cmd::SysCommandMask) == cmd::SysClose)
            qt::SendToWindow(dialog, msg::Close, 0, 0);
        return 0;
    case msg::Close: {
        qt::OnWindowThread([&] {
            const QWidget* window = qt::WidgetOf(dialog);
            const QWidget* cancel = window ? qt::ChildWithId(window, cmd::Cancel) : nullptr;
            if (!cancel || qt::IsOwnEnabled(cancel))
                platform::PostMessage(dialog, msg::Command, static_cast<WParam>(cmd::Cancel),
                                      reinterpret_cast<LParam>(qt::HandleOf(cancel)));
        });
        return 0;
    }
    case msg::DeviceChange: return (wParam & platform::kDeviceArrival) ? 0 : 1;
    default: return 0;
    }
}

}  // namespace framework
