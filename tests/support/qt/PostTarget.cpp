// A receiver of posted messages on Qt: an object of the calling thread whose
// posted events are read back by running that thread's event loop.
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <deque>

#include "framework/qt/QtBackend.h"
#include "support/PostTarget.h"

namespace testing_support {

// Being a QObject of the thread that constructs it, it gets its events from that thread's event
// loop.
struct PostTarget::Impl : QObject {
    Impl() : handle(framework::qt::RegisterWindow(this)) {}
    ~Impl() override { framework::qt::UnregisterWindow(handle); }

    bool event(QEvent* event) override {
        if (event->type() != framework::qt::MessageEvent::EventType()) return QObject::event(event);
        const auto* posted = static_cast<framework::qt::MessageEvent*>(event);
        arrived.push_back({posted->message, posted->wParam, posted->lParam});
        // Ends the loop Next is running, if any; otherwise the message just stays in arrived.
        if (waiting) waiting->quit();
        return true;
    }

    const platform::WindowHandle handle;
    std::deque<testing_support::PostedMessage> arrived;
    // Non-null only while Next runs its local loop.
    QEventLoop* waiting = nullptr;
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {}

PostTarget::~PostTarget() = default;

platform::WindowHandle PostTarget::Handle() const { return impl_->handle; }

bool PostTarget::Next(testing_support::PostedMessage& out, unsigned timeoutMs) {
    // Messages already taken in are returned without running the loop.
    if (impl_->arrived.empty()) {
        QEventLoop loop;
        // With the loop as its context object, a timer still pending when a message ends the wait
        // cannot fire on the destroyed loop.
        QTimer::singleShot(static_cast<int>(timeoutMs), &loop, &QEventLoop::quit);
        impl_->waiting = &loop;
        loop.exec();
        impl_->waiting = nullptr;
    }
    // The loop may have ended by the timeout, so the queue decides the result.
    if (impl_->arrived.empty()) return false;
    out = impl_->arrived.front();
    impl_->arrived.pop_front();
    return true;
}

}  // namespace testing_support
