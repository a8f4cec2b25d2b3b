// The shell's "open" on Linux: the system's opener, xdg-open, started with
// the document as its one argument, with the Win32 results (2 for a missing
// document, 31 for no program, 33 for success). The opener exits at once
// with a failure when it finds no program for the document ("no method
// available"), and keeps running for as long as a program it started in the
// foreground does: an opener still running after a short wait counts as
// opened, and a thread of its own reaps it once it ends.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/Shell.h"
#include "platform/posix/PosixApi.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::uintptr_t kFileNotFound = 2;
constexpr std::uintptr_t kNoAssociation = 31;
constexpr std::uintptr_t kOpened = 33;

// The opener that finds no program fails within about 0.1 s.
constexpr auto kOpenerVerdict = std::chrono::milliseconds(1500);
constexpr auto kOpenerPoll = std::chrono::milliseconds(5);

// The opener's exit status once it has ended within the wait, reaped;
// nothing while it still runs.
std::optional<int> ExitWithin(pid_t opener, std::chrono::steady_clock::duration wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(opener, &status, WNOHANG);
        if (ended == opener) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(kOpenerPoll);
    }
}

}  // namespace

std::uintptr_t ShellOpen(WindowHandle, const std::wstring& path) {
    const std::string local = posix::LocalPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(local, error)) return kFileNotFound;
    char program[] = "xdg-open";
    char* const arguments[] = {program, const_cast<char*>(local.c_str()), nullptr};
    pid_t opener = 0;
    if (::posix_spawnp(&opener, program, nullptr, nullptr, arguments, environ) != 0)
        return kNoAssociation;  // no opener installed
    if (const std::optional<int> status = ExitWithin(opener, kOpenerVerdict))
        return *status == 0 ? kOpened : kNoAssociation;
    std::thread([opener] {
        int status = 0;
        while (::waitpid(opener, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return kOpened;
}

}  // namespace platform
