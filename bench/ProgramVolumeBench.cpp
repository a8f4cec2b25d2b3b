// The installed native program against a polling peer, each in a process of
// its own, in a private mount namespace with a tmpfs over /media (needs root
// and an X display, Xvfb for instance):
// - latency from mount(2) below /media to the new entry on the program's
//   screen, seen from outside: the main window's pixels are read from the X
//   server every millisecond, and the first change counts (the new entry is
//   selected and Copy enabled); the peer reads the mount table once a second
//   and reports when it first sees the mount;
// - wake-ups per second of each idle process over the same 30 s, twice:
//   context switches of all its threads, from /proc/PID/task/*/status.
//
//   program_volume_bench PROGRAM
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PollingPeer.h"
#include "Smallest.h"
#include "Statistics.h"
#include "support/MountNamespace.h"
#include "support/WaitUntil.h"

namespace {

using bench::Max;
using bench::Median;
using Clock = std::chrono::steady_clock;
using Pixels = std::vector<char>;

constexpr int kRounds = 10;
constexpr int kIdleSeconds = 30;
constexpr char kMainWindowTitle[] = "System Update for Tavrio";

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Never mounted for a round past the last, so the idle peer keeps polling.
std::string Folder(int round) { return "/media/STICK" + std::to_string(round); }

// The peer's process: a poll once a second; writes the moment it first saw
// each round's folder mounted.
[[noreturn]] void RunPeer(int out) {
    Clock::time_point next = Clock::now();
    for (int round = 0;;) {
        next += std::chrono::milliseconds(bench::kPeerPollMs);
        std::this_thread::sleep_until(next);
        if (bench::PeerSees(Folder(round))) {
            const Clock::rep at = Clock::now().time_since_epoch().count();
            if (::write(out, &at, sizeof at) != sizeof at) ::_exit(1);
            ++round;
        }
    }
}

std::optional<Clock::time_point> PeerReport(int in) {
    pollfd readable{in, POLLIN, 0};
    Clock::rep at = 0;
    if (::poll(&readable, 1, 5000) != 1 || ::read(in, &at, sizeof at) != sizeof at)
        return std::nullopt;
    return Clock::time_point(Clock::duration(at));
}

pid_t StartProgram(const char* path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(path, path, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

struct Thread {
    std::string name;
    long switches = 0;
};
using Threads = std::map<std::string, Thread>;  // by thread id

// Each thread of the process with its context switches so far.
Threads ThreadsOf(pid_t pid) {
    Threads threads;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        Thread& thread = threads[task.path().filename()];
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == "Name:") std::getline(fields >> std::ws, thread.name);
            long value = 0;
            if ((key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") &&
                fields >> value)
                thread.switches += value;
        }
    }
    return threads;
}

// The wake-ups of a process between two looks, thread by thread: a new
// thread counts all its switches, an ended one at least the one that ended
// it. Adds a line for each thread that woke to details; gives the total.
long WakeUps(const Threads& before, const Threads& after, std::string& details) {
    long total = 0;
    const auto show = [&](const std::string& name, long count, const char* note) {
        if (count) details += "      " + name + ": " + std::to_string(count) + note + "\n";
        total += count;
    };
    for (const auto& [id, thread] : after) {
        const auto earlier = before.find(id);
        show(thread.name,
             thread.switches - (earlier == before.end() ? 0 : earlier->second.switches),
             earlier == before.end() ? " (new)" : "");
    }
    for (const auto& [id, thread] : before)
        if (!after.count(id)) show(thread.name, 1, " (ended)");
    return total;
}

// Windows come and go while we look; an error about one is no failure.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

Window FindViewableWindow(Display* display, Window under, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found) found = FindViewableWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

struct ShownWindow {
    Display* display;
    Window window;
    int width;
    int height;

    Pixels Read() const {
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image) return {};
        Pixels pixels(image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
        return pixels;
    }

    // The first moment the window no longer shows before; none after 5 s.
    std::optional<Clock::time_point> WaitForChange(const Pixels& before) const {
        Clock::time_point changed;
        const auto hasChanged = [&] {
            if (Read() == before) return false;
            changed = Clock::now();
            return true;
        };
        if (!testing_support::WaitUntil(hasChanged, std::chrono::seconds(5),
                                        std::chrono::milliseconds(1)))
            return std::nullopt;
        return changed;
    }
};

std::optional<ShownWindow> WaitForMainWindow(Display* display) {
    Window window = 0;
    const auto shown = [&] {
        window = FindViewableWindow(display, DefaultRootWindow(display), kMainWindowTitle);
        return window != 0;
    };
    if (!testing_support::WaitUntil(shown, std::chrono::seconds(20),
                                    std::chrono::milliseconds(100)))
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let it settle
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return ShownWindow{display, window, attributes.width, attributes.height};
}

struct Processes {
    pid_t program = 0;
    pid_t peer = 0;
    ~Processes() {
        for (const pid_t pid : {program, peer}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool smallest = bench::TakeSmallest(argc, argv);
    const int rounds = smallest ? 1 : kRounds;
    const int idleSeconds = smallest ? 1 : kIdleSeconds;
    if (argc != 2) {
        std::fprintf(stderr, "usage: program_volume_bench [--smallest] PROGRAM\n");
        return 2;
    }
    const std::string failure = testing_support::EnterPrivateMediaNamespace();
    if (!failure.empty()) {
        std::fprintf(stderr, "program_volume_bench needs root: %s\n", failure.c_str());
        return 1;
    }
    int peerPipe[2];
    if (::pipe(peerPipe) != 0) return 1;
    Processes processes;
    processes.peer = ::fork();
    if (processes.peer == 0) {
        ::close(peerPipe[0]);
        RunPeer(peerPipe[1]);
    }
    ::close(peerPipe[1]);
    processes.program = StartProgram(argv[1]);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "program_volume_bench needs an X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    const std::optional<ShownWindow> screen = WaitForMainWindow(display);
    if (!screen) {
        std::fprintf(stderr, "the program's main window did not appear\n");
        return 1;
    }

    std::vector<double> ours, peer;
    std::mt19937 random(542);
    std::uniform_int_distribution<int> phase(0, bench::kPeerPollMs - 1);
    for (int round = 0; round < rounds; ++round) {
        const std::string folder = Folder(round);
        std::filesystem::create_directories(folder);
        const Pixels before = screen->Read();
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        const Clock::time_point mountedAt = Clock::now();
        if (::mount("ut-bench", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            std::perror("mount");
            return 1;
        }
        const std::optional<Clock::time_point> shownAt = screen->WaitForChange(before);
        const std::optional<Clock::time_point> peerSawAt = PeerReport(peerPipe[0]);
        if (!shownAt || !peerSawAt) {
            std::fprintf(stderr, "round %d: %s did not see the mount\n", round,
                         shownAt ? "the peer" : "the program");
            return 1;
        }
        ours.push_back(Milliseconds(*shownAt - mountedAt));
        peer.push_back(Milliseconds(*peerSawAt - mountedAt));

        const Pixels mounted = screen->Read();
        ::umount(folder.c_str());
        screen->WaitForChange(mounted);  // the entry gone again
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::printf("mount below /media -> the new entry on the program's screen, %d mounts:\n",
                rounds);
    std::printf("  program (pixels of its window)  median %7.2f ms  max %7.2f ms\n", Median(ours),
                Max(ours));
    std::printf("  peer polling every %d ms      median %7.2f ms  max %7.2f ms\n",
                bench::kPeerPollMs, Median(peer), Max(peer));
    std::printf("  ratio peer / program (medians): %.1f\n", Median(peer) / Median(ours));

    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("idle, main window open: wake-ups per second (context switches of all threads):\n");
    for (const char* window : {"first", "next"}) {
        const Threads programBefore = ThreadsOf(processes.program);
        const Threads peerBefore = ThreadsOf(processes.peer);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        std::string programDetails, peerDetails;
        const long program = WakeUps(programBefore, ThreadsOf(processes.program), programDetails);
        const long peer = WakeUps(peerBefore, ThreadsOf(processes.peer), peerDetails);
        std::printf("  %s %d s:\n    program                    %5.2f\n%s", window, idleSeconds,
                    program / double(idleSeconds), programDetails.c_str());
        std::printf("    peer polling every %d ms %5.2f\n%s", bench::kPeerPollMs,
                    peer / double(idleSeconds), peerDetails.c_str());
    }
    XCloseDisplay(display);
    return 0;
}
