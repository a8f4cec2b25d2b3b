#pragma once
// Threads and manual-reset events.
#include <memory>

namespace platform {

// Pauses the calling thread.
void Sleep(unsigned milliseconds);

// A manual-reset event: once set it stays signalled until reset.
class Event {
public:
    Event();  // not signalled
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Blocks until at least one of the two events is signalled and returns its
// index: 0 for first, 1 for second, 0 when both are. Resets neither. -1 when
// the system cannot wait on them.
int WaitForEither(Event& first, Event& second);
// Blocks until the event is signalled; resets it not. False when the system cannot
// wait on it.
bool WaitFor(Event& event);

// Exit code of a thread that has not ended yet (STILL_ACTIVE).
constexpr unsigned kStillActive = 259;

// One thread of the process, created suspended.
class Thread {
public:
    using Entry = unsigned (*)(void* parameter);

    // A thread that runs entry(parameter) once resumed, or null when the
    // system cannot create one.
    static std::unique_ptr<Thread> CreateSuspended(Entry entry, void* parameter);
    ~Thread();  // releases the thread; call only once it has ended
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Resume();
    // kStillActive while the thread runs, its exit code once it has ended.
    unsigned ExitCode() const;
    // The thread runs at the highest priority for the rest of its life.
    void RaiseToTimeCritical();

    struct Impl;

private:
    explicit Thread(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
