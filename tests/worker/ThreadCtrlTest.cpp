#include "worker/ThreadCtrl.h"

#ifdef _WIN32
#include "platform/win32/WindowsApi.h"

#include <tlhelp32.h>
#endif

#include <gtest/gtest.h>

#include "support/EventProbe.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// Waits until condition holds; false once a generous deadline has passed, so
// that a broken controller fails a test instead of hanging it.
template <class Condition>
bool Eventually(Condition condition, std::chrono::seconds patience = std::chrono::seconds(30)) {
    return testing_support::WaitUntil(condition, patience, std::chrono::milliseconds(1));
}

class IdleCtrl : public CThreadCtrl {
protected:
    void Execute() override {}
};

// Counts its runs. With holdRuns set, each run waits until the test opens the
// gate, so that the test can act while a run is under way.
class CountingCtrl : public CThreadCtrl {
public:
    explicit CountingCtrl(bool holdRuns = false) : holdRuns_(holdRuns) {}
    ~CountingCtrl() override {
        OpenGate();
        Stop();
    }

    void OpenGate() { gateOpen_ = true; }
    // Requests a run and waits until it has begun.
    bool BeginRun() {
        const int before = started_;
        m_eventWork.Set();
        return Eventually([&] { return started_ > before; });
    }
    int Started() const { return started_; }
    int Finished() const { return finished_; }
    bool WorkWasSetWhenARunBegan() const { return workSetOnEntry_; }
    bool Ended() const { return m_pThread->ExitCode() != platform::kStillActive; }

protected:
    void Execute() override {
        if (testing_support::IsSignalled(m_eventWork)) workSetOnEntry_ = true;
        ++started_;
        if (holdRuns_) {
            Eventually([this] { return gateOpen_.load(); });
        }
        ++finished_;
    }

private:
    const bool holdRuns_;
    std::atomic<bool> gateOpen_{false};
    std::atomic<int> started_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> workSetOnEntry_{false};
};

TEST(ThreadCtrlTest, StartReturnsWithTheThreadParkedAndNoRun) {
    CountingCtrl ctrl;
    ASSERT_TRUE(ctrl.Start());
    EXPECT_TRUE(ctrl.m_bParked);
    ASSERT_NE(ctrl.m_pThread, nullptr);
    EXPECT_FALSE(ctrl.Ended());
    EXPECT_EQ(ctrl.Started(), 0);
}

TEST(ThreadCtrlTest, SecondStartIsRefusedAndKeepsTheFirstThread) {
    CountingCtrl ctrl;
    ASSERT_TRUE(ctrl.Start());
    const platform::Thread* first = ctrl.m_pThread.get();
    EXPECT_FALSE(ctrl.Start());
    EXPECT_EQ(ctrl.m_pThread.get(), first);
    EXPECT_TRUE(ctrl.m_bParked);

    ctrl.m_eventWork.Set();
    EXPECT_TRUE(Eventually([&] { return ctrl.Finished() == 1; }));
}

TEST(ThreadCtrlTest, OneRequestGivesOneRunThatBeginsWithTheRequestCleared) {
    CountingCtrl ctrl;
    ASSERT_TRUE(ctrl.Start());
    ctrl.m_eventWork.Set();
    ASSERT_TRUE(Eventually([&] { return ctrl.Finished() == 1; }));
    EXPECT_FALSE(ctrl.WorkWasSetWhenARunBegan());
    EXPECT_TRUE(Eventually([&] { return ctrl.m_bParked.load(); }));
    ctrl.Stop();
    EXPECT_EQ(ctrl.Started(), 1);
}

TEST(ThreadCtrlTest, RequestsDuringARunGiveExactlyOneMoreRun) {
    CountingCtrl ctrl(/*holdRuns=*/true);
    ASSERT_TRUE(ctrl.Start());
    ASSERT_TRUE(ctrl.BeginRun());
    ctrl.m_eventWork.Set();
    ctrl.m_eventWork.Set();
    ctrl.OpenGate();
    ASSERT_TRUE(Eventually([&] { return ctrl.Finished() == 2; }));
    EXPECT_FALSE(ctrl.WorkWasSetWhenARunBegan());
    ctrl.Stop();
    EXPECT_EQ(ctrl.Started(), 2);
}

TEST(ThreadCtrlTest, QuitWinsOverWorkAndTheThreadEndsWithCodeZero) {
    // Both events are signalled when the thread next waits: either at once,
    // or when a run under way while they were signalled ends.
    for (const bool duringARun : {false, true}) {
        CountingCtrl ctrl(/*holdRuns=*/duringARun);
        ASSERT_TRUE(ctrl.Start());
        if (duringARun) {
            ASSERT_TRUE(ctrl.BeginRun());
        }
        ctrl.m_eventQuit.Set();
        ctrl.m_eventWork.Set();
        ctrl.OpenGate();
        ASSERT_TRUE(Eventually([&] { return ctrl.Ended(); })) << duringARun;
        EXPECT_EQ(ctrl.m_pThread->ExitCode(), 0u) << duringARun;
        EXPECT_EQ(ctrl.Started(), duringARun ? 1 : 0);
    }
}

TEST(ThreadCtrlTest, StopWaitsForTheRunAndDropsAPendingRequest) {
    CountingCtrl ctrl(/*holdRuns=*/true);
    ASSERT_TRUE(ctrl.Start());
    ASSERT_TRUE(ctrl.BeginRun());
    ctrl.m_eventWork.Set();
    // The run may end only once Stop is under way.
    std::thread opener([&] {
        Eventually([&] { return testing_support::IsSignalled(ctrl.m_eventQuit); });
        ctrl.OpenGate();
    });
    ctrl.Stop();
    opener.join();

    EXPECT_EQ(ctrl.Finished(), 1);
    EXPECT_EQ(ctrl.Started(), 1);
    EXPECT_EQ(ctrl.m_pThread, nullptr);
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventWork));
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventQuit));
}

TEST(ThreadCtrlTest, StopWithoutAThreadDoesNothing) {
    CountingCtrl ctrl;
    ctrl.Stop();
    EXPECT_EQ(ctrl.m_pThread, nullptr);
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventQuit));

    ASSERT_TRUE(ctrl.Start());
    ctrl.Stop();
    ctrl.Stop();
    EXPECT_EQ(ctrl.m_pThread, nullptr);
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventQuit));
}

TEST(ThreadCtrlTest, StartAfterStopParksANewWorkingThread) {
    CountingCtrl ctrl;
    ASSERT_TRUE(ctrl.Start());
    ctrl.Stop();
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventWork));
    EXPECT_FALSE(testing_support::IsSignalled(ctrl.m_eventQuit));

    ASSERT_TRUE(ctrl.Start());
    EXPECT_TRUE(ctrl.m_bParked);
    EXPECT_FALSE(ctrl.Ended());
    ctrl.m_eventWork.Set();
    EXPECT_TRUE(Eventually([&] { return ctrl.Finished() == 1; }));
}

// The threads of this process as the system lists them: its tasks on Linux,
// a toolhelp snapshot on Windows; -1 when the system gives no list.
int ProcessThreadCount() {
#ifdef _WIN32
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    ::CloseHandle(snapshot);
    return count;
#else
    const std::filesystem::path tasks("/proc/self/task");
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(tasks),
                                          std::filesystem::directory_iterator()));
#endif
}

TEST(ThreadCtrlTest, DestructionEndsAParkedThread) {
    // The destruction runs on a thread of its own, so that a destructor that
    // hangs fails the test instead of holding it; shared, since such a thread
    // would outlive the test.
    struct Destruction {
        std::unique_ptr<IdleCtrl> ctrl = std::make_unique<IdleCtrl>();
        std::atomic<bool> done{false};
    };
    auto destruction = std::make_shared<Destruction>();
    ASSERT_TRUE(destruction->ctrl->Start());
    std::thread destroyer([destruction] {
        destruction->ctrl.reset();
        destruction->done = true;
    });
    const bool ended =
        Eventually([&] { return destruction->done.load(); }, std::chrono::seconds(10));
    if (ended)
        destroyer.join();
    else
        destroyer.detach();
    EXPECT_TRUE(ended) << "the destructor did not end the parked thread";
}

TEST(ThreadCtrlTest, StartStopCyclesNeitherLeakNorHang) {
    IdleCtrl ctrl;
    // One cycle first, so that a thread the runtime starts along with the
    // first thread (a sanitizer's) is counted before.
    ASSERT_TRUE(ctrl.Start());
    ctrl.Stop();
    const int threadsBefore = ProcessThreadCount();
    ASSERT_GT(threadsBefore, 0) << "the system lists no threads of this process";
    for (int cycle = 0; cycle < 50; ++cycle) {
        ASSERT_TRUE(ctrl.Start()) << cycle;
        ctrl.Stop();
    }
    EXPECT_EQ(ProcessThreadCount(), threadsBefore) << "a stopped worker thread is left behind";
}

}  // namespace
