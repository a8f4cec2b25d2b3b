// The Qt windows' handles: each widget given a handle is registered with the
// platform as a receiver of posts, which become events of the widget's
// thread, and the handle names the widget until it goes.
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <map>
#include <mutex>

#include "framework/qt/QtBackend.h"
#include "platform/WindowHandle.h"

namespace framework::qt {

namespace {

// The widgets by handle, asked from any thread.
struct Registry {
    std::mutex lock;
    // The map owns nothing: an entry is a plain pointer that stays until UnregisterWindow erases
    // it, so a widget must be unregistered before it is destroyed. Every access holds lock.
    std::map<WindowHandle, QObject*> widgets;
};

// Built on the first call, which C++ makes safe against several threads calling at once.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

QString ToQString(const std::wstring& text) { return QString::fromStdWString(text); }

std::wstring FromQString(const QString& text) { return text.toStdWString(); }

QEvent::Type MessageEvent::EventType() {
    // Qt hands out a new number at each registration, so the static keeps one number for all
    // message events.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowHandle RegisterWindow(QObject* widget) {
    // Qt's posted events are delivered in posting order, and dropped with the
    // widget they were posted to.
    const WindowHandle handle =
        platform::RegisterPostReceiver([widget](unsigned message, WParam wParam, LParam lParam) {
            // postEvent may be called from any thread and takes ownership of the event, so nothing
            // here deletes it.
            QCoreApplication::postEvent(widget, new MessageEvent(message, wParam, lParam));
        });
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.widgets.emplace(handle, widget);
    return handle;
}

void UnregisterWindow(WindowHandle handle) {
    // Called before the lock is taken, as in RegisterWindow, so no platform code runs while the
    // registry is locked.
    platform::UnregisterPostReceiver(handle);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.widgets.erase(handle);
}

// Null for an unknown handle. The lock covers the lookup only, not the life of the object
// returned.
QObject* ObjectOf(WindowHandle handle) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.widgets.find(handle);
    return found == registry.widgets.end() ? nullptr : found->second;
}

QWidget* WidgetOf(WindowHandle handle) { return qobject_cast<QWidget*>(ObjectOf(handle)); }

// A linear search that compares addresses without following them; null when the widget has no
// handle.
WindowHandle HandleOf(const QObject* widget) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const auto& [handle, known] : registry.widgets)
        if (known == widget) return handle;
    return nullptr;
}

WindowHandle RegisterTopLevel(QWidget* window, QWidget* owner) {
    // Asking for the id makes Qt create the native window; before that windowHandle() may be null,
    // and it is dereferenced below.
    window->winId();
    if (owner && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    const WindowHandle ownerHandle = owner ? HandleOf(owner) : nullptr;
    window->setProperty(kOwnerProperty,
                        QVariant::fromValue(reinterpret_cast<quintptr>(ownerHandle)));
    // Only children that already carry an id get a handle, so ids must be set before this call.
    // The search takes in nested children too.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->property(kIdProperty).isValid()) RegisterWindow(child);
    return RegisterWindow(window);
}

void UnregisterTopLevel(QWidget* window) {
    UnregisterWindow(HandleOf(window));
    for (QWidget* child : window->findChildren<QWidget*>())
        if (WindowHandle handle = HandleOf(child)) UnregisterWindow(handle);
}

QWidget* ChildWithId(const QWidget* window, int id) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QVariant childId = child->property(kIdProperty);
        // An invalid QVariant converts to 0, so without the first test a child with no id would
        // match id 0.
        if (childId.isValid() && childId.toInt() == id) return child;
    }
    return nullptr;
}

WindowHandle OwnerOf(const QWidget* window) {
    // Reads back the number RegisterTopLevel stored; a window without the property gives 0, a null
    // handle.
    return reinterpret_cast<WindowHandle>(window->property(kOwnerProperty).value<quintptr>());
}

}  // namespace framework::qt
