// CWnd on Qt: a window known by its handle, its texts, state and messages;
// its message box a modal QMessageBox owned by the window, with the icon and
// buttons the flags ask for, the first button the default, the owner disabled
// while it shows, and its text and buttons with the control ids of a Win32 box.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

#include "framework/qt/QtBackend.h"

using framework::qt::DialogWindow;
using framework::qt::FromQString;
using framework::qt::ToQString;
using framework::qt::WidgetOf;

namespace framework::qt {

// Carries out CWnd's calls on the Qt widget that its handle names. A CWnd holds no widget pointer:
// each call looks the widget up again, and most do so inside a lambda run through OnWindowThread,
// so that lookup and use stay together. A handle without a widget gives false, an empty value or
// no action. Timers and the system menu belong to DialogWindow, so they need a handle that names a
// dialog. MessageBox registers its box like any other top-level window for as long as it runs.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    // The base class of push buttons, check boxes and radio buttons, so one test covers them all.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    // A null widget fails every cast and would be dereferenced here, so callers check first, as
    // GetWindowText does.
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

}  // namespace framework::qt

void CWnd::SetWindowText(const std::wstring& text) {
    framework::qt::OnWindowThread([&] {
        if (QWidget* widget = WidgetOf(m_hWnd)) framework::qt::SetTextOf(widget, ToQString(text));
    });
}

std::wstring CWnd::GetWindowText() const {
    return framework::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget ? FromQString(framework::qt::TextOf(widget)) : std::wstring();
    });
}

CWnd CWnd::GetDlgItem(int id) const {
    return framework::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        QWidget* child = widget ? framework::qt::ChildWithId(widget, id) : nullptr;
        // A child that has the id but was never registered also gives a CWnd with a null handle.
        return CWnd(child ? framework::qt::HandleOf(child) : nullptr);
    });
}

bool CWnd::EnableWindow(bool enable) {
    return framework::qt::OnWindowThread([&] {
        QWidget* widget = WidgetOf(m_hWnd);
        if (!widget) return false;
        // Read before the change, because the result tells the earlier state, as in Win32, and not
        // success: disabling an enabled window returns false, and enabling it again returns true.
        const bool wasDisabled = !framework::qt::IsOwnEnabled(widget);
        widget->setEnabled(enable);
        return wasDisabled;
    });
}

bool CWnd::IsWindowEnabled() const {
    return framework::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget && framework::qt::IsOwnEnabled(widget);
    });
}

bool CWnd::IsIconic() const {
    return framework::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        return widget && widget->isMinimized();
    });
}

framework::Rect CWnd::GetClientRect() const {
    return framework::qt::OnWindowThread([&]() -> framework::Rect {
        const QWidget* widget = WidgetOf(m_hWnd);
        if (!widget) return {};
        // The origin is the client area's own corner, so a widget of 300 by 200 gives {0, 0, 300,
        // 200}.
        return {0, 0, widget->width(), widget->height()};
    });
}

void CWnd::CenterWindow() {
    framework::qt::OnWindowThread([&] {
        // The qualified name is needed: a plain CenterWindow would find this method, not the free
        // function.
        if (QWidget* window = WidgetOf(m_hWnd)) framework::qt::CenterWindow(window);
    });
}

// A Qt window has one icon, drawn at every size, for both.
void CWnd::SetIcon(framework::IconHandle icon, bool) {
    framework::qt::OnWindowThread([&] {
        QWidget* window = WidgetOf(m_hWnd);
        const QIcon* image = framework::qt::IconOf(icon);
        // With an unknown icon the window keeps the one it has.
        if (window && image) window->setWindowIcon(*image);
    });
}

CSystemMenu CWnd::GetSystemMenu() const {
    DialogWindow* dialog = DialogWindow::Of(m_hWnd);
    if (!dialog || !(dialog->Style() & framework::qt::style::SysMenu)) return CSystemMenu(nullptr);
    // The result points at the dialog's own menu, so it must not be used after the dialog is gone.
    return CSystemMenu(&dialog->SystemMenu());
}

bool CWnd::SetTimer(std::uintptr_t id, unsigned periodMs) {
    return framework::qt::OnWindowThread([&] {
        DialogWindow* dialog = DialogWindow::Of(m_hWnd);
        return dialog && dialog->SetTimer(id, periodMs);
    });
}

bool CWnd::KillTimer(std::uintptr_t id) {
    return framework::qt::OnWindowThread([&] {
        DialogWindow* dialog = DialogWindow::Of(m_hWnd);
        return dialog && dialog->KillTimer(id);
    });
}

platform::LResult CWnd::SendMessage(unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    return framework::qt::OnWindowThread(
        [&] { return framework::qt::SendToWindow(m_hWnd, message, wParam, lParam); });
}

namespace {

// The flags pack two fields in one byte: the low four bits choose the buttons, the next four the
// icon. RetryCancel with IconError is 0x15, which the masks split into 0x05 and 0x10.
constexpr unsigned kButtonsMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & kIconMask) {
    case framework::mb::IconError: return QMessageBox::Critical;
    case framework::mb::IconWarning: return QMessageBox::Warning;
    case framework::mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The box's buttons in their Win32 order, with the ids they answer.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(unsigned flags) {
    using framework::cmd::Cancel;
    using framework::cmd::Ok;
    using framework::cmd::Retry;
    switch (flags & kButtonsMask) {
    case framework::mb::RetryCancel:
        return {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}};
    // Any other button choice gets a single OK button, so the list is never empty and MessageBox
    // may take its front.
    default: return {{QMessageBox::Ok, Ok}};
    }
}

}  // namespace

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    using namespace framework::qt;
    QWidget* owner = WidgetOf(m_hWnd);
    // The leading :: picks this file's IconOf for flags; the using directive also brings in the
    // IconOf that takes an icon handle.
    QMessageBox box(::IconOf(flags), ToQString(caption), ToQString(text));
    // Qt otherwise guesses the format, and a text that looks like markup would be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    const auto buttons = ButtonsOf(flags);
    // The ids must be in place before RegisterTopLevel, which gives handles only to children that
    // have one. They also serve as the answer read from the clicked button.
    for (const auto& [standard, id] : buttons)
        box.addButton(standard)->setProperty(kIdProperty, id);
    box.setDefaultButton(buttons.front().first);
    // Finds the text label by the object name Qt gives it. With an id it gets a handle too, so
    // GetDlgItem can reach the text; if the name is not found, the box still works without it.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setProperty(kIdProperty, 0xFFFF);
    RegisterTopLevel(&box, owner);
    {
        // The inner block ends the owner's disabling as soon as exec returns, before the box is
        // unregistered.
        const OwnerDisabled disabled(owner);
        box.exec();
    }
    // The box is a local object and the registry keeps plain pointers, so its handles must go
    // before it is destroyed on return.
    UnregisterTopLevel(&box);

    const QAbstractButton* clicked = box.clickedButton();
    // When no button was clicked, the answer is Cancel, even for a box that shows only OK.
    return clicked ? clicked->property(kIdProperty).toInt() : framework::cmd::Cancel;
}
