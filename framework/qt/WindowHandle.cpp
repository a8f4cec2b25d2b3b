// Window handles and posted messages: a handle names its widget until the
// widget goes, and a post to it becomes an event of the windows' thread.
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <map>
#include <mutex>
#include <set>

#include "framework/qt/QtBackend.h"
#include "platform/WindowHandle.h"

namespace framework::qt {

namespace {

// One lock for the map, held while posting too, so that a widget cannot
// go between being found and being posted to.
struct Registry {
    std::mutex lock;
    std::map<WindowHandle, QObject*> widgets;
    std::set<WindowHandle> topLevels;
    // Incremented before use, so the first handle is 1 and null stays free to mean no window.
    std::uintptr_t lastKey = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

QString ToQString(const std::wstring& text) { return QString::fromStdWString(text); }

std::wstring FromQString(const QString& text) { return text.toStdWString(); }

// The static registers the type with Qt once; later calls give the same number.
QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowHandle RegisterWindow(QObject* widget) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto* key = reinterpret_cast<WindowHandle>(++registry.lastKey);
    registry.widgets.emplace(key, widget);
    return key;
}

void UnregisterWindow(WindowHandle handle) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.widgets.erase(handle);
    registry.topLevels.erase(handle);
}

// Controls do not count here, only handles that RegisterTopLevel added.
bool AnyTopLevelWindow() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return !registry.topLevels.empty();
}

QObject* ObjectOf(WindowHandle handle) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.widgets.find(handle);
    return found == registry.widgets.end() ? nullptr : found->second;
}

// Also null when the handle names an object that is not a widget.
QWidget* WidgetOf(WindowHandle handle) { return qobject_cast<QWidget*>(ObjectOf(handle)); }

// Searches the whole map, as it is keyed by handle; null for an object that was not registered.
WindowHandle HandleOf(const QObject* widget) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const auto& [handle, known] : registry.widgets)
        if (known == widget) return handle;
    return nullptr;
}

WindowHandle RegisterTopLevel(QWidget* window, QWidget* owner) {
    // Forces the native window into being; without it windowHandle() could be null below.
    window->winId();
    if (owner && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    // The owner is stored as a handle, not a pointer, so looking it up after it is gone gives
    // null.
    const WindowHandle ownerHandle = owner ? HandleOf(owner) : nullptr;
    window->setProperty(kOwnerProperty,
                        QVariant::fromValue(reinterpret_cast<quintptr>(ownerHandle)));
    // The id properties must be set before this call: a child without one gets no handle and
    // cannot be posted to.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->property(kIdProperty).isValid()) RegisterWindow(child);
    const WindowHandle handle = RegisterWindow(window);
    Registry& registry = TheRegistry();
    // Taken only now, because HandleOf and RegisterWindow lock the same non-recursive mutex and
    // would deadlock under it.
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.topLevels.insert(handle);
    return handle;
}

// Call it while the window and its children still exist, as they are found through the widget
// tree. From then on posts to them return false.
void UnregisterTopLevel(QWidget* window) {
    UnregisterWindow(HandleOf(window));
    for (QWidget* child : window->findChildren<QWidget*>())
        if (WindowHandle handle = HandleOf(child)) UnregisterWindow(handle);
}

QWidget* ChildWithId(const QWidget* window, int id) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QVariant childId = child->property(kIdProperty);
        // A missing property converts to 0, so without isValid() a search for id 0 would match
        // children that have no id.
        if (childId.isValid() && childId.toInt() == id) return child;
    }
    return nullptr;
}

WindowHandle OwnerOf(const QWidget* window) {
    return reinterpret_cast<WindowHandle>(window->property(kOwnerProperty).value<quintptr>());
}

}  // namespace framework::qt

namespace platform {

// False means that the target is not registered; true means queued, not handled.
bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam) {
    framework::qt::Registry& registry = framework::qt::TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.widgets.find(target);
    if (found == registry.widgets.end()) return false;
    // Only queues the event, so no handler runs under the lock. Qt takes ownership of the event
    // and discards it if the receiver is destroyed first.
    QCoreApplication::postEvent(found->second,
                                new framework::qt::MessageEvent(message, wParam, lParam));
    return true;
}

}  // namespace platform
