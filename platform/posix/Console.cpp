// The console on Linux: paths are bytes, the terminal takes UTF-8 and its
// escapes as it is, SIGINT is Ctrl-C.
#include "platform/Console.h"

#include <signal.h>

#include <cctype>
#include <cstdlib>

#include "platform/posix/PosixApi.h"

namespace platform {

namespace {

void (*interruptHandler)() = nullptr;

void OnSignal(int) { interruptHandler(); }

}  // namespace

std::wstring PathOfArgument(const std::string& argument) { return posix::WidePath(argument); }

// A reader of the output that goes away (| head -1) ends no copy: a write to
// a closed pipe then fails instead of killing the program mid-write.
void PrepareConsole() { signal(SIGPIPE, SIG_IGN); }

std::string UserLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string language;
        for (; std::isalpha(static_cast<unsigned char>(*value)) && language.size() < 3; ++value)
            language += static_cast<char>(std::tolower(static_cast<unsigned char>(*value)));
        return language.size() == 2 ? language : std::string();
    }
    return {};
}

void CatchInterrupts(void (*onInterrupt)()) {
    interruptHandler = onInterrupt;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closed terminal and the end of a timeout (or a plain kill) stop the
    // runs the same way: killed at once, a run would leave its cut files.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace platform
