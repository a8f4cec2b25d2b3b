// CWnd on Qt: a window known by its handle, its texts, state and messages.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QWindow>

#include "framework/qt/QtBackend.h"

using platform::qt::DialogWindow;
using platform::qt::FromQString;
using platform::qt::ToQString;
using platform::qt::WidgetOf;

namespace platform::qt {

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

}  // namespace platform::qt

void CWnd::SetWindowText(const std::wstring& text) {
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

CWnd CWnd::GetDlgItem(int id) const {
    return platform::qt::OnWindowThread([&] {
        const QWidget* widget = WidgetOf(m_hWnd);
        QWidget* child = widget ? platform::qt::ChildWithId(widget, id) : nullptr;
        return CWnd(child ? platform::qt::HandleOf(child) : nullptr);
    });
}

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
    return platform::qt::OnWindowThread([&]() -> platform::Rect {
        const QWidget* widget = WidgetOf(m_hWnd);
        if (!widget) return {};
        return {0, 0, widget->width(), widget->height()};
    });
}

void CWnd::CenterWindow() {
    platform::qt::OnWindowThread([&] {
        if (QWidget* window = WidgetOf(m_hWnd)) platform::qt::CenterWindow(window);
    });
}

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

platform::LResult CWnd::SendMessage(unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    return platform::qt::OnWindowThread(
        [&] { return platform::qt::SendToWindow(m_hWnd, message, wParam, lParam); });
}
