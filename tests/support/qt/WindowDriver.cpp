// The window-test driver on Qt: the windows live on the thread of the Qt
// application, so every look and every input runs there (as a message sent
// across threads would on Win32); clicks and posted commands are queued and
// do not wait. Input is QTest's mouse and key events on the real widgets.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "framework/qt/QtBackend.h"
#include "platform/Drives.h"
#include "support/WaitUntil.h"
#include "support/WindowDriver.h"

namespace ui_driver {

using namespace framework;
using namespace platform;

namespace {

constexpr unsigned kPollMs = 10;

using qt::WidgetOf;

// Whether the windows' thread still runs its windows (SetRunningWindows).
std::atomic<bool> runningWindows{true};

// One piece of work queued for the windows' thread. It is given up, and
// then never runs, when it has not started once the thread no longer runs
// its windows: it has left its last modal loop and waits for the driver.
struct QueuedCall {
    std::mutex lock;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    bool abandoned = false;
};

// Runs work on the windows' thread and waits for it; the default result
// when no window is open to run it.
template <class Work>
auto OnUiThread(Work work) -> decltype(work()) {
    using Result = decltype(work());
    if (QThread::currentThread() == qApp->thread()) return work();
    auto call = std::make_shared<QueuedCall>();
    std::conditional_t<std::is_void_v<Result>, int, Result> result{};
    QMetaObject::invokeMethod(
        qApp,
        [call, &work, &result] {
            {
                std::lock_guard<std::mutex> guard(call->lock);
                if (call->abandoned) return;
                call->started = true;
            }
            if constexpr (std::is_void_v<Result>)
                work();
            else
                result = work();
            std::lock_guard<std::mutex> guard(call->lock);
            call->done = true;
            call->finished.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> guard(call->lock);
    while (!call->finished.wait_for(guard, std::chrono::milliseconds(kPollMs),
                                    [&] { return call->done; })) {
        if (!call->started && !runningWindows) {
            call->abandoned = true;
            break;
        }
    }
    if constexpr (!std::is_void_v<Result>) return result;
}

// Queues work for the windows' thread without waiting.
template <class Work>
void Later(Work work) {
    QMetaObject::invokeMethod(qApp, work, Qt::QueuedConnection);
}

// Threads are known by numbers given in the order they are first asked about.
unsigned IdOfThread(const QThread* thread) {
    static std::mutex lock;
    static std::map<const QThread*, unsigned> ids;
    std::lock_guard<std::mutex> guard(lock);
    return ids.emplace(thread, static_cast<unsigned>(ids.size() + 1)).first->second;
}

unsigned UiThreadId() { return IdOfThread(qApp->thread()); }

// The registered top-level windows (dialogs and boxes) that show.
std::vector<QWidget*> ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qt::HandleOf(window)) shown.push_back(window);
    return shown;
}

// The window that takes keys: the innermost modal one.
QWidget* KeyWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && qt::HandleOf(modal) ? modal : nullptr;
}

QWidget* Child(WindowHandle dialog, int id) {
    const QWidget* window = WidgetOf(dialog);
    return window ? qt::ChildWithId(window, id) : nullptr;
}

Rect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Qt::Key QtKey(Key key) {
    switch (key) {
    case Key::Enter: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

}  // namespace

unsigned CurrentThreadId() { return IdOfThread(QThread::currentThread()); }

void SetRunningWindows(bool running) { runningWindows = running; }

unsigned WindowThreadId(WindowHandle window) { return qt::ObjectOf(window) ? UiThreadId() : 0; }

WindowHandle WaitForDialog(unsigned threadId, WindowHandle owner, unsigned timeoutMs) {
    if (threadId != UiThreadId()) return nullptr;
    return testing_support::FirstFound(
        [&] {
            return OnUiThread([&]() -> WindowHandle {
                for (QWidget* window : ShownWindows())
                    if (qt::OwnerOf(window) == owner) return qt::HandleOf(window);
                return nullptr;
            });
        },
        std::chrono::milliseconds(timeoutMs));
}

bool WaitUntilGone(WindowHandle window, unsigned timeoutMs) {
    return testing_support::WaitUntil([&] { return !IsWindowAlive(window); },
                                      std::chrono::milliseconds(timeoutMs));
}

bool IsWindowAlive(WindowHandle window) { return qt::ObjectOf(window) != nullptr; }

bool IsShown(WindowHandle window) {
    return OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        return widget && widget->isVisible();
    });
}

bool CancelThreadDialogs(unsigned threadId, unsigned timeoutMs) {
    if (threadId != UiThreadId()) return true;
    const auto cancelled = [] {
        const bool left = OnUiThread([] {
            QWidget* innermost = KeyWindow();
            if (auto* box = qobject_cast<QMessageBox*>(innermost))
                box->reject();
            else if (innermost)
                PostMessage(qt::HandleOf(innermost), msg::Command, cmd::Cancel, 0);
            return !ShownWindows().empty();
        });
        if (left) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !left;
    };
    return testing_support::WaitUntil(cancelled, std::chrono::milliseconds(timeoutMs));
}

std::wstring WindowText(WindowHandle window) {
    return OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        return widget ? qt::FromQString(qt::TextOf(widget)) : std::wstring();
    });
}

std::wstring ControlText(WindowHandle dialog, int id) {
    return OnUiThread([&] {
        const QWidget* control = Child(dialog, id);
        return control ? qt::FromQString(qt::TextOf(control)) : std::wstring();
    });
}

BoxIcon MessageBoxIcon(WindowHandle box) {
    return OnUiThread([&] {
        const auto* shown = qobject_cast<const QMessageBox*>(WidgetOf(box));
        if (!shown) return BoxIcon::Other;
        switch (shown->icon()) {
        case QMessageBox::NoIcon: return BoxIcon::None;
        case QMessageBox::Critical: return BoxIcon::Error;
        case QMessageBox::Warning: return BoxIcon::Warning;
        case QMessageBox::Information: return BoxIcon::Information;
        default: return BoxIcon::Other;
        }
    });
}

std::vector<std::wstring> ControlTexts(WindowHandle dialog) {
    return OnUiThread([&] {
        std::vector<std::wstring> texts;
        if (const QWidget* window = WidgetOf(dialog))
            for (const QWidget* child : window->findChildren<QWidget*>())
                if (child->property(qt::kIdProperty).isValid())
                    texts.push_back(qt::FromQString(qt::TextOf(child)));
        return texts;
    });
}

bool IsEnabled(WindowHandle window) {
    return OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        return widget && qt::IsOwnEnabled(widget);
    });
}

// A copy of an icon shares its image, and so its cache key.
bool ShowsIcon(WindowHandle window, IconHandle icon, bool) {
    return OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        const QIcon* image = qt::IconOf(icon);
        return widget && image && widget->windowIcon().cacheKey() == image->cacheKey();
    });
}

IconHandle QueryDragIcon(WindowHandle window) {
    return OnUiThread([&] {
        return reinterpret_cast<IconHandle>(qt::SendToWindow(window, msg::QueryDragIcon, 0, 0));
    });
}

Rect WindowRect(WindowHandle window) {
    return OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        return widget ? RectOf(widget->frameGeometry()) : Rect{};
    });
}

Rect WorkArea() {
    return OnUiThread([] { return RectOf(QGuiApplication::primaryScreen()->availableGeometry()); });
}

void MoveWindowTo(WindowHandle window, int x, int y) {
    OnUiThread([&] {
        if (QWidget* widget = WidgetOf(window)) widget->move(x, y);
    });
}

bool IsControlEnabled(WindowHandle dialog, int id) {
    return OnUiThread([&] {
        const QWidget* control = Child(dialog, id);
        return control && qt::IsOwnEnabled(control);
    });
}

void SetControlEnabled(WindowHandle dialog, int id, bool enabled) {
    OnUiThread([&] {
        if (QWidget* control = Child(dialog, id)) control->setEnabled(enabled);
    });
}

void ClickButton(WindowHandle dialog, int id) { MouseClick(dialog, id); }

bool MouseClick(WindowHandle dialog, int id) {
    const bool found = OnUiThread([&] { return Child(dialog, id) != nullptr; });
    Later([dialog, id] {
        if (QWidget* control = Child(dialog, id)) QTest::mouseClick(control, Qt::LeftButton);
    });
    return found;
}

bool ChooseSystemMenuItem(WindowHandle window, unsigned command) {
    // A right click inside the window, through the window system, which
    // turns it into the window's context menu event; the menu then runs its
    // own loop until an item is chosen.
    const bool shown = OnUiThread([&] {
        const QWidget* widget = WidgetOf(window);
        return widget && widget->isVisible() && widget->windowHandle();
    });
    if (!shown) return false;
    Later([window] {
        if (QWidget* widget = WidgetOf(window))
            QTest::mouseClick(widget->windowHandle(), Qt::RightButton, {}, QPoint(2, 2));
    });
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto itemAt = [openMenu, command]() -> QPoint {
        QMenu* menu = openMenu();
        if (!menu || !menu->isVisible()) return {};
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toUInt() == command)
                return menu->actionGeometry(action).center();
        return {};
    };
    const bool opened = testing_support::WaitUntil([&] { return !OnUiThread(itemAt).isNull(); },
                                                   std::chrono::milliseconds(5000));
    if (!opened) return false;
    Later([openMenu, itemAt] {
        if (QMenu* menu = openMenu()) {
            const QPoint item = itemAt();
            QTest::mouseMove(menu, item);
            QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        }
    });
    return true;
}

void PostCommand(WindowHandle dialog, int id) {
    PostMessage(dialog, msg::Command, static_cast<WParam>(id), 0);
}

void PostSysCommand(WindowHandle window, unsigned command) {
    PostMessage(window, msg::SysCommand, command, 0);
}

bool PressKey(unsigned threadId, Key key) {
    if (threadId != UiThreadId()) return false;
    const bool found = OnUiThread([] { return KeyWindow() != nullptr; });
    Later([key] {
        if (QWidget* window = KeyWindow()) {
            QWidget* focus = window->focusWidget();
            QTest::keyClick(focus ? focus : window, QtKey(key));
        }
    });
    return found;
}

int FocusedControlId(unsigned threadId) {
    if (threadId != UiThreadId()) return 0;
    return OnUiThread([] {
        const QWidget* window = KeyWindow();
        const QWidget* focus = window ? window->focusWidget() : nullptr;
        return focus ? focus->property(qt::kIdProperty).toInt() : 0;
    });
}

// A click on the closed box opens its list; the click on the entry, once
// the list shows, picks it and closes the list. The list ignores a release
// within a double-click time of its opening click unless the pointer has
// moved, so the pointer moves onto the entry first, as a hand does.
void PickComboEntry(WindowHandle dialog, int id, int index) {
    const auto openList = [&]() -> QAbstractItemView* {
        auto* combo = qobject_cast<QComboBox*>(Child(dialog, id));
        return combo && combo->view()->isVisible() ? combo->view() : nullptr;
    };
    OnUiThread([&] {
        if (QWidget* combo = Child(dialog, id)) QTest::mouseClick(combo, Qt::LeftButton);
    });
    if (!testing_support::WaitUntil([&] { return OnUiThread(openList) != nullptr; },
                                    std::chrono::milliseconds(5000)))
        return;
    OnUiThread([&] {
        QAbstractItemView* list = openList();
        if (!list || index < 0 || index >= list->model()->rowCount()) return;
        // Across the entry to its centre: the pointer may already rest there.
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QTest::mouseMove(list->viewport(), entry.topLeft() + QPoint(1, 1));
        QTest::mouseMove(list->viewport(), entry.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    });
    testing_support::WaitUntil([&] { return OnUiThread(openList) == nullptr; },
                               std::chrono::milliseconds(5000));
}

void SetComboEntries(WindowHandle dialog, int id, const std::vector<std::wstring>& entries,
                     int selected) {
    OnUiThread([&] {
        auto* combo = qobject_cast<QComboBox*>(Child(dialog, id));
        if (!combo) return;
        combo->clear();
        for (const std::wstring& entry : entries) combo->addItem(qt::ToQString(entry));
        combo->setCurrentIndex(selected);
    });
}

std::vector<std::wstring> ComboEntries(WindowHandle dialog, int id) {
    return OnUiThread([&] {
        std::vector<std::wstring> entries;
        if (const auto* combo = qobject_cast<const QComboBox*>(Child(dialog, id)))
            for (int i = 0; i < combo->count(); ++i)
                entries.push_back(qt::FromQString(combo->itemText(i)));
        return entries;
    });
}

int ComboSelection(WindowHandle dialog, int id) {
    return OnUiThread([&] {
        const auto* combo = qobject_cast<const QComboBox*>(Child(dialog, id));
        return combo ? combo->currentIndex() : -1;
    });
}

// Watches each progress bar of the windows' thread from the first event it
// gets once it is whole: where it stands then, and each value it takes.
struct ProgressPositionsShown::Impl : QObject {
    bool eventFilter(QObject* watched, QEvent*) override {
        auto* bar = qobject_cast<QProgressBar*>(watched);
        if (bar && bars.insert(bar).second) {
            Record(*bar, bar->value());
            connect(bar, &QProgressBar::valueChanged, this,
                    [this, bar](int value) { Record(*bar, value); });
            connect(bar, &QObject::destroyed, this, [this, bar] { bars.erase(bar); });
        }
        return false;
    }

    // A bar below its minimum shows as empty.
    void Record(const QProgressBar& bar, int value) {
        std::lock_guard<std::mutex> guard(lock);
        positions.push_back(std::max(value, bar.minimum()));
    }

    std::set<const QObject*> bars;
    mutable std::mutex lock;
    std::vector<int> positions;
};

// The recorder lives on the windows' thread, where the events are filtered.
ProgressPositionsShown::ProgressPositionsShown(unsigned) {
    OnUiThread([&] {
        impl_ = std::make_unique<Impl>();
        qApp->installEventFilter(impl_.get());
    });
}

ProgressPositionsShown::~ProgressPositionsShown() {
    OnUiThread([&] { impl_.reset(); });
    if (impl_) impl_.release()->deleteLater();
}

std::vector<int> ProgressPositionsShown::Positions() const {
    if (!impl_) return {};
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->positions;
}

int ProgressPosition(WindowHandle dialog, int id) {
    return OnUiThread([&] {
        const auto* bar = qobject_cast<const QProgressBar*>(Child(dialog, id));
        return bar ? std::max(bar->value(), bar->minimum()) : 0;
    });
}

LResult SendVolumeChange(WindowHandle window, unsigned event, std::uint32_t unitMask) {
    VolumeBroadcast volume{sizeof(VolumeBroadcast), kDeviceTypeVolume, 0, unitMask, 0};
    return OnUiThread([&] {
        return qt::SendToWindow(window, msg::DeviceChange, event,
                                reinterpret_cast<LParam>(&volume));
    });
}

LResult SendDeviceChangeWithoutData(WindowHandle window, unsigned event) {
    return OnUiThread([&] { return qt::SendToWindow(window, msg::DeviceChange, event, 0); });
}

LResult DefaultDeviceChangeResult(unsigned event) {
    return DefaultDialogProc(nullptr, msg::DeviceChange, event, 0);
}

std::vector<std::wstring> SystemMenuItems(WindowHandle window) {
    return OnUiThread([&] {
        std::vector<std::wstring> items;
        CSystemMenu menu = CWnd(window).GetSystemMenu();
        if (!menu.IsValid()) return items;
        for (const QAction* action : qt::DialogWindow::Of(window)->SystemMenu().actions())
            items.push_back(action->isSeparator() ? std::wstring()
                                                  : qt::FromQString(action->text()));
        return items;
    });
}

bool IsWaitCursorShown() {
    return OnUiThread([] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    });
}

// The application's override cursor is the one every window shows under the
// mouse.
bool SendMouseOverCursor(WindowHandle window) {
    return IsWindowAlive(window) && IsWaitCursorShown();
}

}  // namespace ui_driver
