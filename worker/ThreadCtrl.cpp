#include "worker/ThreadCtrl.h"

namespace {

constexpr int kQuitSignalled = 0;
constexpr int kWorkSignalled = 1;
constexpr unsigned kParkPollMs = 5;
constexpr unsigned kEndPollMs = 3;

// Polls the exit code until the thread has ended, then pauses once more as a
// margin before the caller deletes the thread object. The owner never blocks
// on the thread itself: the poll keeps its intervals of 3 ms.
void WaitUntilEnded(const platform::Thread& thread) {
    do {
        platform::Sleep(kEndPollMs);
    } while (thread.ExitCode() == platform::kStillActive);
    platform::Sleep(kEndPollMs);
}

}  // namespace

CThreadCtrl::~CThreadCtrl() {
    if (!m_pThread) return;
    if (m_bParked) m_eventQuit.Set();
    WaitUntilEnded(*m_pThread);
    m_pThread.reset();
}

bool CThreadCtrl::Start() {
    if (m_pThread) return false;
    m_bParked = false;
    m_pThread = platform::Thread::CreateSuspended(&CThreadCtrl::ThreadProc, this);
    if (!m_pThread) return false;
    m_pThread->Resume();
    // Polled every 5 ms, so that Start returns with the thread parked and
    // waiting for work.
    while (!m_bParked) platform::Sleep(kParkPollMs);
    return true;
}

void CThreadCtrl::Stop() {
    if (!m_pThread) return;
    m_eventWork.Reset();  // a run requested but not begun is dropped
    m_eventQuit.Set();
    WaitUntilEnded(*m_pThread);
    m_pThread.reset();
    m_eventQuit.Reset();
}

unsigned CThreadCtrl::ThreadProc(void* parameter) {
    auto& ctrl = *static_cast<CThreadCtrl*>(parameter);
    for (;;) {
        ctrl.m_bParked = true;
        const int signalled = platform::WaitForEither(ctrl.m_eventQuit, ctrl.m_eventWork);
        ctrl.m_bParked = false;
        if (signalled == kQuitSignalled) break;
        if (signalled == kWorkSignalled) {
            // Reset first, so that a request made while Execute runs gives
            // one more run.
            ctrl.m_eventWork.Reset();
            ctrl.Execute();
        }
    }
    ctrl.m_pThread->RaiseToTimeCritical();
    return 0;
}
