// A dialog's window on Qt: its controls laid out from the template in
// dialog units, its modal loop with the owner disabled, keys, close box,
// context menu and timers; messages sent to it.
#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStylePainter>
#include <QTimer>

#include "framework/Icon.h"
#include "framework/qt/QtBackend.h"

namespace framework::qt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

BaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    return {AverageCharWidth(metrics.horizontalAdvance(QString::fromLatin1(kAlphabet))),
            metrics.height()};
}

// A control with WS_TABSTOP takes the focus by Tab too, others by the mouse only.
Qt::FocusPolicy FocusPolicyOf(std::uint32_t controlStyle) {
    return controlStyle & style::TabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

Qt::Alignment StaticAlignment(std::uint32_t controlStyle) {
    const std::uint32_t align = controlStyle & style::StaticAlignMask;
    const Qt::Alignment horizontal = align == style::StaticRight    ? Qt::AlignRight
                                     : align == style::StaticCenter ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    return horizontal | (controlStyle & style::StaticCenterImage ? Qt::AlignVCenter : Qt::AlignTop);
}

// The entry as a closed list shows it in width pixels: whole when it fits.
// A path too long loses its middle, cut at a folder, so that its start and
// what tells one stick from another stay: its last folder (the label of most
// sticks) and what follows it, such as "/media/…/UTSTICK/ (Removable Disk)".
// Narrower, the start goes too, and then the end of what follows the last
// folder: "…/KINGSTON/ (Removab…". Any other text loses its middle.
QString ElidedEntry(const QString& entry, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(entry) <= width) return entry;
    const QChar folder = QLatin1Char('/');
    const QString ellipsis(QChar(0x2026));
    const int pathEnd = entry.indexOf(QLatin1String(" ("));
    const QString path = pathEnd < 0 ? entry : entry.left(pathEnd);
    const int lastFolder = path.lastIndexOf(folder, path.endsWith(folder) ? -2 : -1);
    if (!entry.startsWith(folder) || lastFolder <= 0)
        return metrics.elidedText(entry, Qt::ElideMiddle, width);
    const QString head = entry.left(entry.indexOf(folder, 1) + 1);
    for (int cut = entry.indexOf(folder, head.size()); cut >= 0 && cut <= lastFolder;
         cut = entry.indexOf(folder, cut + 1)) {
        const QString shown = head + ellipsis + entry.mid(cut);
        if (metrics.horizontalAdvance(shown) <= width) return shown;
    }
    return metrics.elidedText(ellipsis + entry.mid(lastFolder), Qt::ElideRight, width);
}

// A drop-down list whose open list is as wide as its longest entry: mount
// points and labels are longer than the template's box, which keeps its width
// and shows its entry shortened (ElidedEntry), whole in its tooltip. The
// entries themselves stay whole: the dialog reads and finds them by text.
class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent) {
        connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
    }

    void showPopup() override {
        QAbstractItemView* list = view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                              list->verticalScrollBar()->sizeHint().width());
        QComboBox::showPopup();
    }

protected:
    // QComboBox's own painting, with the entry shortened to its box: the
    // styles draw the label one pixel inside the box's edit field.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        option.currentText = ElidedEntry(option.currentText, fontMetrics(), field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// A dialog as assistive technology sees it: the controls a person sees. A
// hidden control (such as the main window's default button) is left out, or
// a screen reader would offer a button that no one can see or press.
class ShownControlsAccessible : public QAccessibleWidget {
public:
    explicit ShownControlsAccessible(QWidget* dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(ShownControls().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = ShownControls();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(ShownControls().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> ShownControls() const {
        QList<QWidget*> shown;
        for (QObject* child : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow() && !control->isHidden()) shown.append(control);
        }
        return shown;
    }
};

QAccessibleInterface* DialogAccessibleFactory(const QString&, QObject* object) {
    auto* dialog = dynamic_cast<DialogWindow*>(object);
    return dialog ? new ShownControlsAccessible(dialog) : nullptr;
}

}  // namespace

bool IsOwnEnabled(const QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

OwnerDisabled::OwnerDisabled(QWidget* owner) {
    if (!owner || !IsOwnEnabled(owner)) return;
    owner_ = owner;
    focus_ = owner->focusWidget();
    owner->setEnabled(false);
}

void OwnerDisabled::Release() {
    if (!owner_) return;
    owner_->setEnabled(true);
    if (focus_ && focus_->isEnabled()) focus_->setFocus(Qt::OtherFocusReason);
    owner_ = nullptr;
}

void CenterWindow(QWidget* window) {
    const QWidget* owner = WidgetOf(framework::qt::OwnerOf(window));
    const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
    const QScreen* screen = overOwner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const QRect area = overOwner ? owner->frameGeometry() : work;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // An owner near a screen edge must not push the window off the screen.
    if (!work.isEmpty()) {
        frame.moveLeft(
            std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width())));
        frame.moveTop(
            std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height())));
    }
    window->move(frame.topLeft());
}

LResult SendToWindow(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (DialogWindow* dialog = DialogWindow::Of(window))
        return dialog->Dispatch(message, wParam, lParam);
    return DefaultDialogProc(window, message, wParam, lParam);
}

DialogWindow::DialogWindow(CDialog& dialog, const DialogTemplate& layout)
    : dialog_(dialog), layout_(layout), handle_(nullptr) {
    // Once, after the application's own factories: the last one installed
    // is asked first.
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(DialogAccessibleFactory), true);
    Build();
}

DialogWindow::~DialogWindow() {
    UnregisterTopLevel(this);
    dialog_.Attach(nullptr);
}

DialogWindow* DialogWindow::Of(WindowHandle handle) {
    return dynamic_cast<DialogWindow*>(WidgetOf(handle));
}

void DialogWindow::Build() {
    setWindowTitle(QString::fromWCharArray(layout_.caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout_.style & style::SysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowModality(Qt::ApplicationModal);
    base_ = DialogBaseUnits(font());
    setFixedSize(HorizontalPixels(layout_.units.cx, base_),
                 VerticalPixels(layout_.units.cy, base_));
    QWidget* previous = nullptr;
    for (int i = 0; i < layout_.controlCount; ++i) {
        const ControlTemplate& control = layout_.controls[i];
        QWidget* widget = MakeControl(control);
        widget->setProperty(kIdProperty, control.id);
        widget->setVisible(control.style & style::Visible);
        widget->setEnabled(!(control.style & style::Disabled));
        NameAfterLabel(widget, previous);
        previous = widget;
    }
}

// A drop-down list is named by the static text just before it in the
// template, as the Win32 accessibility layer names it: the label a person
// reads beside the list, in the current language.
void DialogWindow::NameAfterLabel(QWidget* control, QWidget* previous) {
    auto* label = qobject_cast<QLabel*>(previous);
    if (label && qobject_cast<QComboBox*>(control)) label->setBuddy(control);
}

QWidget* DialogWindow::MakeControl(const ControlTemplate& control) {
    const QString text = QString::fromWCharArray(control.text);
    const int id = control.id;
    switch (control.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        if ((control.style & style::StaticAlignMask) == style::StaticIcon) {
            const QIcon* icon = IconOf(LoadIconResource(control.imageId));
            const Size size = SystemIconSize();
            if (icon) label->setPixmap(icon->pixmap(size.cx, size.cy));
            label->move(HorizontalPixels(control.units.x, base_),
                        VerticalPixels(control.units.y, base_));
            label->resize(size.cx, size.cy);
            return label;
        }
        label->setText(text);
        label->setWordWrap(true);
        label->setAlignment(StaticAlignment(control.style));
        Place(label, control.units, false);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        button->setDefault(control.style & style::ButtonDefault);
        button->setFocusPolicy(FocusPolicyOf(control.style));
        connect(button, &QPushButton::clicked, this,
                [this, id, button] { Command(id, notify::ButtonClicked, button); });
        Place(button, control.units, false);
        return button;
    }
    case ControlKind::ComboBox: {
        auto* combo = new DropDownList(this);
        combo->setFocusPolicy(FocusPolicyOf(control.style));
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [this, id, combo] { Command(id, notify::ComboSelChange, combo); });
        Place(combo, control.units, true);
        return combo;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        Place(bar, control.units, false);
        return bar;
    }
    }
    return nullptr;  // not reached: every kind is handled above
}

// A drop-down list's template height is that of its open list; closed, it
// is as high as its font makes it.
void DialogWindow::Place(QWidget* widget, const UnitRect& units, bool keepHeight) {
    widget->setGeometry(HorizontalPixels(units.x, base_), VerticalPixels(units.y, base_),
                        HorizontalPixels(units.cx, base_),
                        keepHeight ? widget->sizeHint().height() : VerticalPixels(units.cy, base_));
}

std::intptr_t DialogWindow::RunModal(QWidget* owner) {
    handle_ = RegisterTopLevel(this, owner);
    dialog_.Attach(handle_);
    OwnerDisabled disabled(owner);

    const QPoint unplaced = pos();
    if (Dispatch(msg::InitDialog, 0, 0)) FocusFirstTabStop();
    // A dialog that did not place itself opens centred.
    if (!ended_) {
        if (pos() == unplaced) CenterWindow(this);
        show();
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    hide();
    disabled.Release();
    Dispatch(msg::Destroy, 0, 0);
    return result_;
}

void DialogWindow::End(int result) {
    result_ = result;
    ended_ = true;
    hide();
    if (loop_) loop_->exit();
}

void DialogWindow::FocusFirstTabStop() {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->focusPolicy() == Qt::StrongFocus && !child->isHidden() && child->isEnabled()) {
            child->setFocus();
            return;
        }
    }
}

int DialogWindow::DefaultButtonId() const {
    for (const QPushButton* button : findChildren<QPushButton*>())
        if (button->isDefault()) return button->property(kIdProperty).toInt();
    return cmd::Ok;
}

LResult DialogWindow::Dispatch(unsigned message, WParam wParam, LParam lParam) {
    LResult result = 0;
    if (!dialog_.Dispatch(message, wParam, lParam, result))
        result = DefaultDialogProc(handle_, message, wParam, lParam);
    return result;
}

void DialogWindow::Command(int id, unsigned notifyCode, const QWidget* control) {
    Dispatch(msg::Command, CommandParam(id, notifyCode),
             reinterpret_cast<LParam>(HandleOf(control)));
}

bool DialogWindow::SetTimer(std::uintptr_t id, unsigned periodMs) {
    KillTimer(id);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { Dispatch(msg::Timer, id, 0); });
    timer->start(static_cast<int>(periodMs));
    timers_.emplace_back(id, timer);
    return true;
}

bool DialogWindow::KillTimer(std::uintptr_t id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first != id) continue;
        delete it->second;
        timers_.erase(it);
        return true;
    }
    return false;
}

QMenu& DialogWindow::SystemMenu() {
    if (!systemMenu_) {
        systemMenu_ = new QMenu(this);
        systemMenu_->addAction(QStringLiteral("&Close"))->setData(cmd::SysClose);
    }
    return *systemMenu_;
}

bool DialogWindow::event(QEvent* event) {
    if (event->type() != MessageEvent::EventType()) return QDialog::event(event);
    const auto* posted = static_cast<MessageEvent*>(event);
    Dispatch(posted->message, posted->wParam, posted->lParam);
    return true;
}

// Enter presses the focused push button, else the default one when it is
// enabled; Esc sends IDCANCEL, as the dialog manager does.
void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        Command(cmd::Cancel, notify::ButtonClicked, ChildWithId(this, cmd::Cancel));
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    const auto* focused = qobject_cast<const QPushButton*>(focusWidget());
    const int id = focused ? focused->property(kIdProperty).toInt() : DefaultButtonId();
    const QWidget* button = ChildWithId(this, id);
    if (button && !IsOwnEnabled(button)) return;
    Command(id, notify::ButtonClicked, button);
}

// The close box is the system menu's Close; a dialog without a system menu
// has none.
void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (layout_.style & style::SysMenu) Dispatch(msg::SysCommand, cmd::SysClose, 0);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!(layout_.style & style::SysMenu)) return;
    if (const QAction* chosen = SystemMenu().exec(event->globalPos()))
        Dispatch(msg::SysCommand, chosen->data().toUInt(), 0);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    if (isMinimized())
        Dispatch(msg::Paint, 0, 0);
    else
        QDialog::paintEvent(event);
}

}  // namespace framework::qt
