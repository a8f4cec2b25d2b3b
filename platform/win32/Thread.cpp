// Threads and manual-reset events on the Win32 thread services: threads from
// the C runtime's _beginthreadex (so the runtime's per-thread data is set up
// and freed), events from CreateEventW, the wait from WaitForMultipleObjects.
#include "platform/Thread.h"

#include "platform/win32/WindowsApi.h"

#include <process.h>

#include <system_error>

namespace platform {

static_assert(kStillActive == STILL_ACTIVE, "the exit code of a running thread");

void Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

struct Event::Impl {
    HANDLE handle;
};

Event::Event() : impl_(std::make_unique<Impl>()) {
    impl_->handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!impl_->handle) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateEventW");
    }
}

Event::~Event() { CloseHandle(impl_->handle); }

void Event::Set() { SetEvent(impl_->handle); }

void Event::Reset() { ResetEvent(impl_->handle); }

int WaitForEither(Event& first, Event& second) {
    const HANDLE handles[] = {first.impl().handle, second.impl().handle};
    // The lowest index wins when both are signalled.
    const DWORD outcome = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (outcome == WAIT_OBJECT_0 || outcome == WAIT_OBJECT_0 + 1)
        return static_cast<int>(outcome - WAIT_OBJECT_0);
    return -1;
}

bool WaitFor(Event& event) {
    return WaitForSingleObject(event.impl().handle, INFINITE) == WAIT_OBJECT_0;
}

struct Thread::Impl {
    Entry entry;
    void* parameter;
    HANDLE handle = nullptr;

    // _beginthreadex wants the __stdcall convention, which Entry does not have.
    static unsigned __stdcall Run(void* self) {
        const auto& impl = *static_cast<Impl*>(self);
        return impl.entry(impl.parameter);
    }
};

Thread::Thread(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Thread::~Thread() { CloseHandle(impl_->handle); }

std::unique_ptr<Thread> Thread::CreateSuspended(Entry entry, void* parameter) {
    auto impl = std::make_unique<Impl>();
    impl->entry = entry;
    impl->parameter = parameter;
    const uintptr_t handle =
        _beginthreadex(nullptr, 0, &Impl::Run, impl.get(), CREATE_SUSPENDED, nullptr);
    if (handle == 0) return nullptr;
    impl->handle = reinterpret_cast<HANDLE>(handle);
    return std::unique_ptr<Thread>(new Thread(std::move(impl)));
}

void Thread::Resume() { ResumeThread(impl_->handle); }

unsigned Thread::ExitCode() const {
    DWORD code = kStillActive;
    GetExitCodeThread(impl_->handle, &code);
    return code;
}

void Thread::RaiseToTimeCritical() {
    SetThreadPriority(impl_->handle, THREAD_PRIORITY_TIME_CRITICAL);
}

}  // namespace platform
