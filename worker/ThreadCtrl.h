#pragma once
// CThreadCtrl: one worker thread, parked on a quit and a work event, that runs
// Execute each time the work event is signalled, until quit ends it.
#include <atomic>
#include <memory>

#include "platform/Thread.h"

class CThreadCtrl {
public:
    CThreadCtrl() = default;
    virtual ~CThreadCtrl();
    CThreadCtrl(const CThreadCtrl&) = delete;
    CThreadCtrl& operator=(const CThreadCtrl&) = delete;

    // Creates the worker thread and returns true once it waits parked; false
    // when a thread already exists or none can be created.
    bool Start();
    // Ends the worker thread and waits for it; nothing without a thread.
    void Stop();

    std::unique_ptr<platform::Thread> m_pThread;
    platform::Event m_eventQuit;  // manual reset; asks the thread to end
    platform::Event m_eventWork;  // manual reset; asks for one run of Execute
    std::atomic<bool> m_bParked{false};

protected:
    // The job; runs on the worker thread.
    virtual void Execute() = 0;

private:
    static unsigned ThreadProc(void* parameter);
};
