// Removable volumes on Linux against a polling peer, in one run, in a private
// mount namespace (needs root):
// - latency from mount(2) below /media to the arrival handed out by the Qt
//   event loop (the kernel's wake-up of libmount's monitor shown apart), and
//   the same for a peer that reads the mount table once a second, as other
//   tools do; each mount lands at a random moment of the peer's second;
// - wake-ups per second of the idle process over 30 s: the watcher alone,
//   then the polling peer alone.
#include <sys/mount.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "PollingPeer.h"
#include "Smallest.h"
#include "Statistics.h"
#include "framework/qt/VolumeNotifier.h"
#include "platform/Drives.h"
#include "platform/posix/MountTable.h"
#include "support/MountNamespace.h"

using namespace framework;
using namespace platform;
using bench::kPeerPollMs;
using bench::Max;
using bench::Median;
using bench::PeerSees;

namespace {

constexpr int kRounds = 12;
constexpr int kIdleSeconds = 30;

long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Runs the event loop for seconds and gives its wake-ups per second.
double IdleWakeUps(QCoreApplication& app, int seconds) {
    const long before = ContextSwitches();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    return (ContextSwitches() - before - 1) / static_cast<double>(seconds);  // less the end's own
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool smallest = bench::TakeSmallest(argc, argv);
    const int rounds = smallest ? 1 : kRounds;
    const int idleSeconds = smallest ? 1 : kIdleSeconds;
    const std::string failure = testing_support::EnterPrivateMediaNamespace();
    if (!failure.empty()) {
        std::fprintf(stderr, "volume_bench needs root: %s\n", failure.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    qint64 mountedAt = 0, notifiedAt = 0, monitorWokeAt = 0, peerSawAt = 0;
    std::vector<double> ours, monitor, peer;

    {
        qt::VolumeNotifier notifier([&](unsigned event, std::uint32_t) {
            if (event == kDeviceArrival && !notifiedAt) notifiedAt = clock.nsecsElapsed();
        });
        posix::MountWatcher rawWatcher;
        QSocketNotifier rawReadable(rawWatcher.Fd(), QSocketNotifier::Read);
        QObject::connect(&rawReadable, &QSocketNotifier::activated, [&] {
            if (rawWatcher.TakeChanges() && mountedAt && !monitorWokeAt)
                monitorWokeAt = clock.nsecsElapsed();
        });
        std::string folder;
        QTimer peerPoll;
        peerPoll.setInterval(kPeerPollMs);
        QObject::connect(&peerPoll, &QTimer::timeout, [&] {
            if (mountedAt && !peerSawAt && PeerSees(folder)) peerSawAt = clock.nsecsElapsed();
        });
        peerPoll.start();

        std::mt19937 random(542);
        std::uniform_int_distribution<int> phase(0, kPeerPollMs - 1);
        for (int round = 0; round < rounds; ++round) {
            folder = "/media/bench" + std::to_string(round);
            std::filesystem::create_directories(folder);
            QTimer::singleShot(phase(random), [&] {
                mountedAt = clock.nsecsElapsed();
                if (::mount("ut-bench", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                    std::perror("mount");
            });
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, [&] {
                if (notifiedAt && peerSawAt) app.quit();
            });
            check.start(5);
            app.exec();
            ours.push_back((notifiedAt - mountedAt) / 1e6);
            monitor.push_back((monitorWokeAt - mountedAt) / 1e6);
            peer.push_back((peerSawAt - mountedAt) / 1e6);
            ::umount(folder.c_str());
            mountedAt = notifiedAt = monitorWokeAt = peerSawAt = 0;
        }
        peerPoll.stop();
        // let the removals pass before the idle measure
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
        app.exec();

        std::printf("mount below /media -> arrival, %d mounts:\n", rounds);
        std::printf("  libmount monitor wakes   median %7.2f ms  max %7.2f ms\n", Median(monitor),
                    Max(monitor));
        std::printf("  watcher's arrival        median %7.2f ms  max %7.2f ms\n", Median(ours),
                    Max(ours));
        std::printf("  peer polling every %d ms median %7.2f ms  max %7.2f ms\n", kPeerPollMs,
                    Median(peer), Max(peer));
        std::printf("  ratio peer / watcher (medians): %.1f\n", Median(peer) / Median(ours));

        const double watcherIdle = IdleWakeUps(app, idleSeconds);
        std::printf("idle wake-ups per second over %d s:\n  watcher %.2f\n", idleSeconds,
                    watcherIdle);
    }
    {
        QTimer peerPoll;
        QObject::connect(&peerPoll, &QTimer::timeout, [] { PeerSees("/media/stick"); });
        peerPoll.start(kPeerPollMs);
        const double peerIdle = IdleWakeUps(app, idleSeconds);
        std::printf("  peer polling every %d ms %.2f\n", kPeerPollMs, peerIdle);
    }
    return 0;
}
