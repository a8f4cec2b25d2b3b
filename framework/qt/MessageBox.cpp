// MessageBox on Qt: a modal QMessageBox owned by the window, with the icon
// and buttons the flags ask for, the first button the default; the owner is
// disabled while it shows. Its text and buttons carry the control ids of a Win32 box.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "framework/qt/QtBackend.h"

namespace {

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
    default: return {{QMessageBox::Ok, Ok}};
    }
}

}  // namespace

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    using namespace framework::qt;
    QWidget* owner = WidgetOf(m_hWnd);
    QMessageBox box(::IconOf(flags), ToQString(caption), ToQString(text));
    box.setTextFormat(Qt::PlainText);
    const auto buttons = ButtonsOf(flags);
    for (const auto& [standard, id] : buttons)
        box.addButton(standard)->setProperty(kIdProperty, id);
    box.setDefaultButton(buttons.front().first);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setProperty(kIdProperty, 0xFFFF);
    RegisterTopLevel(&box, owner);
    {
        const OwnerDisabled disabled(owner);
        box.exec();
    }
    UnregisterTopLevel(&box);

    const QAbstractButton* clicked = box.clickedButton();
    return clicked ? clicked->property(kIdProperty).toInt() : framework::cmd::Cancel;
}
