// CWnd on Qt: a window known by its handle, its texts, state and messages;
// the default handling of the messages that have one.
#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "framework/App.h"
#include "framework/Dialog.h"
#include "framework/Icon.h"
#include "framework/PaintDC.h"
#include "framework/SystemMenu.h"
#include "framework/qt/QtBackend.h"
#include "platform/Drives.h"

using platform::qt::DialogWindow;
using platform::qt::FromQString;
using platform::qt::ToQString;
using platform::qt::WidgetOf;

namespace platform::qt {

// setEnabled(false) on the widget itself sets WA_ForceDisabled; a widget greyed out only through
// its parent lacks it.
bool IsOwnEnabled(const QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

// An owner that is null or already disabled is left alone and owner_ stays null, so a nested modal
// window does not enable an owner that an outer one still holds disabled.
OwnerDisabled::OwnerDisabled(QWidget* owner) {
    if (!owner || !IsOwnEnabled(owner)) return;
    owner_ = owner;
    // Read before the owner is disabled, because disabling it makes Qt drop the focus.
    focus_ = owner->focusWidget();
    owner->setEnabled(false);
}

// Does its work once: owner_ is cleared at the end, so the destructor does nothing after an early
// call. The QPointers also turn null if the owner or its control is destroyed meanwhile.
void OwnerDisabled::Release() {
    if (!owner_) return;
    owner_->setEnabled(true);
    // Follows the enabling above, as a disabled widget cannot take the focus. A control that was
    // itself disabled in the meantime is passed over.
    if (focus_ && focus_->isEnabled()) focus_->setFocus(Qt::OtherFocusReason);
    owner_ = nullptr;
}

// The widget must not be null; GetWindowText tests it before the call.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    return widget->windowTitle();
}

void SetTextOf(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else
        widget->setWindowTitle(text);
}

// Runs the handler before returning, unlike PostMessage. A handle that names no dialog, such as a
// control's or one already unregistered, goes straight to the defaults.
LResult SendToWindow(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (DialogWindow* dialog = DialogWindow::Of(window))
        return dialog->Dispatch(message, wParam, lParam);
    return DefaultDialogProc(window, message, wParam, lParam);
}

}  // namespace platform::qt

bool CSystemMenu::AppendSeparator() {
    static_cast<QMenu*>(m_hMenu)->addSeparator();
    return true;
}

// The command is kept as the action's data, from which the chosen item can be told.
bool CSystemMenu::AppendItem(unsigned command, const std::wstring& text) {
    static_cast<QMenu*>(m_hMenu)->addAction(ToQString(text))->setData(command);
    return true;
}

void CWnd::SetWindowText(const std::wstring& text) {
    // Capturing by reference is sound here and in the methods below, because OnWindowThread
    // returns only after the work has run.
    platform::qt::OnWindowThread([&] {
        if (QWidget* widget = WidgetOf(m_hWnd)) platform::qt::SetTextOf(widget, ToQString(text));
    });
}

std::wstring CWnd::GetWindowText() const {
    return platform::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget ? FromQString(platform::qt::TextOf(widget)) : std::wstring();
    });
}

// The result has a null handle when the window is gone or has no child with the id, so callers can
// test GetSafeHwnd.
CWnd CWnd::GetDlgItem(int id) const {
    return platform::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        QWidget* child = widget ? platform::qt::ChildWithId(widget, id) : nullptr;
        return CWnd(child ? platform::qt::HandleOf(child) : nullptr);
    });
}

// Returns the earlier state, as on Win32: true if the window was disabled before the call.
// Enabling a window that is already enabled gives false, and so does a handle without a widget.
bool CWnd::EnableWindow(bool enable) {
    return platform::qt::OnWindowThread([&] {
        QWidget* widget = WidgetOf(m_hWnd);
        if (!widget) return false;
        const bool wasDisabled = !platform::qt::IsOwnEnabled(widget);
        widget->setEnabled(enable);
        return wasDisabled;
    });
}

bool CWnd::IsWindowEnabled() const {
    return platform::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget && platform::qt::IsOwnEnabled(widget);
    });
}

bool CWnd::IsIconic() const {
    return platform::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget && widget->isMinimized();
    });
}

platform::Rect CWnd::GetClientRect() const {
    // The return type is spelled out because it cannot be deduced from the braced lists.
    return platform::qt::OnWindowThread([&]() -> platform::Rect {
        const QWidget* widget = WidgetOf(m_hWnd);
        if (!widget) return {};
        return {0, 0, widget->width(), widget->height()};
    });
}

void CWnd::CenterWindow() {
    platform::qt::OnWindowThread([&] {
        QWidget* window = WidgetOf(m_hWnd);
        if (!window) return;
        const QWidget* owner = WidgetOf(platform::qt::OwnerOf(window));
        const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
        const QScreen* screen = overOwner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect();
        const QRect area = overOwner ? owner->frameGeometry() : work;
        QRect frame = window->frameGeometry();
        frame.moveCenter(area.center());
        // An owner near a screen edge must not push the window off the screen.
        if (!work.isEmpty()) {
            // QRect's right() is the last column inside, hence the + 1. With a work area from 0 to
            // 1919 and a frame 400 wide, a left edge of 1700 becomes 1520. A frame 2000 wide would
            // give -80, and the outer max brings it back to 0, so an oversized window keeps its
            // top left corner in view.
            frame.moveLeft(
                std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width())));
            frame.moveTop(
                std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height())));
        }
        // move() takes the position with the window frame included, which is why the frame
        // geometry was used throughout.
        window->move(frame.topLeft());
    });
}

// The handle is recorded per size even when it has no image, but Qt has one window icon, so the
// later of the big and small calls decides what shows.
void CWnd::SetIcon(platform::IconHandle icon, bool big) {
    platform::qt::OnWindowThread([&] {
        QWidget* window = WidgetOf(m_hWnd);
        const QIcon* image = platform::qt::IconOf(icon);
        if (!window) return;
        window->setProperty(big ? platform::qt::kBigIconProperty : platform::qt::kSmallIconProperty,
                            QVariant::fromValue(reinterpret_cast<quintptr>(icon)));
        if (image) window->setWindowIcon(*image);
    });
}

// The menu handle is null for a window that is no dialog or whose style lacks SysMenu. Test for
// that before appending, since the Append methods use the handle unchecked.
CSystemMenu CWnd::GetSystemMenu() const {
    DialogWindow* dialog = DialogWindow::Of(m_hWnd);
    if (!dialog || !(dialog->Style() & platform::qt::style::SysMenu)) return CSystemMenu(nullptr);
    return CSystemMenu(&dialog->SystemMenu());
}

bool CWnd::SetTimer(std::uintptr_t id, unsigned periodMs) {
    return platform::qt::OnWindowThread([&] {
        DialogWindow* dialog = DialogWindow::Of(m_hWnd);
        return dialog && dialog->SetTimer(id, periodMs);
    });
}

bool CWnd::KillTimer(std::uintptr_t id) {
    return platform::qt::OnWindowThread([&] {
        DialogWindow* dialog = DialogWindow::Of(m_hWnd);
        return dialog && dialog->KillTimer(id);
    });
}

// From another thread this blocks until the handler has returned, so the caller must not hold a
// lock that the handler needs.
platform::LResult CWnd::SendMessage(unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    return platform::qt::OnWindowThread(
        [&] { return platform::qt::SendToWindow(m_hWnd, message, wParam, lParam); });
}

// Returns -1 without showing anything when the template id is unknown, otherwise what RunModal
// gives.
std::intptr_t CDialog::DoModal() {
    const platform::qt::DialogTemplate* layout = platform::qt::FindDialogTemplate(m_nTemplateId);
    if (!layout) return -1;
    CWnd* owner = Owner();
    // The window exists only for this call and is destroyed on return, so handles to it and its
    // controls must not be expected to work afterwards.
    DialogWindow window(*this, *layout);
    return window.RunModal(owner ? WidgetOf(owner->GetSafeHwnd()) : nullptr);
}

void CDialog::EndDialog(int result) {
    if (DialogWindow* dialog = DialogWindow::Of(m_hWnd)) dialog->End(result);
}

CPaintDC::CPaintDC(CWnd& window) : m_window(window), m_paintData{} {
    QWidget* widget = WidgetOf(window.GetSafeHwnd());
    m_hDC = widget ? new QPainter(widget) : nullptr;
}

// Deleting the painter ends the painting; deleting null does nothing.
CPaintDC::~CPaintDC() { delete static_cast<QPainter*>(m_hDC); }

bool CPaintDC::DrawIcon(int x, int y, platform::IconHandle icon) {
    auto* painter = static_cast<QPainter*>(m_hDC);
    const QIcon* image = platform::qt::IconOf(icon);
    if (!painter || !image) return false;
    const platform::Size size = platform::SystemIconSize();
    // QIcon may give a smaller pixmap than asked for but not a larger one.
    painter->drawPixmap(x, y, image->pixmap(size.cx, size.cy));
    return true;
}

namespace platform {

// The dialog manager's and the window manager's defaults: the close box
// closes, WM_CLOSE presses Cancel, and device changes other than arrivals
// and removals are granted.
LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
    switch (message) {
    case msg::SysCommand:
        // Win32 lets a system command carry extra low bits, so they are masked off before
        // comparing. The close is sent through SendToWindow so that the dialog's own WM_CLOSE
        // handler comes before the default below.
        if ((wParam & cmd::SysCommandMask) == cmd::SysClose)
            qt::SendToWindow(dialog, msg::Close, 0, 0);
        return 0;
    case msg::Close: {
        const CWnd cancel = CWnd(dialog).GetDlgItem(cmd::Cancel);
        // A disabled Cancel button blocks closing. A dialog without one still gets the command,
        // with a null control handle. It is posted, so the Cancel handler runs after this message
        // has been dealt with.
        if (!cancel.GetSafeHwnd() || cancel.IsWindowEnabled())
            PostMessage(dialog, msg::Command, static_cast<WParam>(cmd::Cancel),
                        reinterpret_cast<LParam>(cancel.GetSafeHwnd()));
        return 0;
    }
    case msg::DeviceChange: return (wParam & kDeviceArrival) ? 0 : 1;
    default: return 0;
    }
}

}  // namespace platform
