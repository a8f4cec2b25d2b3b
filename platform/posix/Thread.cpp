// Threads and manual-reset events on the C++ standard library, for Linux.
// Events share one lock and one condition variable, so that a thread can wait
// on two of them at once; the program has few events and sets them rarely.
// A thread created suspended waits at a start gate until Resume opens it.
// The time-critical priority is a real-time policy here, which needs rights
// that a user rarely has; without them the thread keeps its priority.
#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

std::mutex& EventLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& EventChanged() {
    static std::condition_variable changed;
    return changed;
}

}  // namespace

void Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct Event::Impl {
    bool signalled = false;  // guarded by EventLock()
};

Event::Event() : impl_(std::make_unique<Impl>()) {}
Event::~Event() = default;

void Event::Set() {
    {
        std::lock_guard<std::mutex> guard(EventLock());
        impl_->signalled = true;
    }
    EventChanged().notify_all();
}

void Event::Reset() {
    std::lock_guard<std::mutex> guard(EventLock());
    impl_->signalled = false;
}

int WaitForEither(Event& first, Event& second) {
    std::unique_lock<std::mutex> lock(EventLock());
    EventChanged().wait(lock, [&] { return first.impl().signalled || second.impl().signalled; });
    return first.impl().signalled ? 0 : 1;
}

bool WaitFor(Event& event) {
    std::unique_lock<std::mutex> lock(EventLock());
    EventChanged().wait(lock, [&] { return event.impl().signalled; });
    return true;
}

struct Thread::Impl {
    Entry entry;
    void* parameter;
    std::mutex gateLock;
    std::condition_variable gateOpened;
    bool resumed = false;  // guarded by gateLock
    std::atomic<unsigned> exitCode{kStillActive};
    std::thread thread;

    void Run() {
        {
            std::unique_lock<std::mutex> lock(gateLock);
            gateOpened.wait(lock, [this] { return resumed; });
        }
        exitCode = entry(parameter);
    }
};

Thread::Thread(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Thread::~Thread() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::unique_ptr<Thread> Thread::CreateSuspended(Entry entry, void* parameter) {
    auto impl = std::make_unique<Impl>();
    impl->entry = entry;
    impl->parameter = parameter;
    try {
        impl->thread = std::thread(&Impl::Run, impl.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return std::unique_ptr<Thread>(new Thread(std::move(impl)));
}

void Thread::Resume() {
    {
        std::lock_guard<std::mutex> guard(impl_->gateLock);
        impl_->resumed = true;
    }
    impl_->gateOpened.notify_one();
}

unsigned Thread::ExitCode() const { return impl_->exitCode; }

void Thread::RaiseToTimeCritical() {
    sched_param highest{};
    highest.sched_priority = sched_get_priority_max(SCHED_RR);
    pthread_setschedparam(impl_->thread.native_handle(), SCHED_RR, &highest);
}

}  // namespace platform
