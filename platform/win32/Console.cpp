// The console on Windows: UTF-8 code page and the terminal's escapes asked
// for, the user interface's language, Ctrl-C through the console's handler.
#include "platform/Console.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

namespace {

void (*interruptHandler)() = nullptr;

// Windows calls this on a separate thread. TRUE keeps the default handler from ending the process;
// FALSE passes other events, such as closing the window, on to it.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interruptHandler();
    return TRUE;
}

void AskForEscapes(DWORD handleName) {
    const HANDLE handle = ::GetStdHandle(handleName);
    DWORD mode = 0;
    // Fails for output redirected to a file or pipe, which then stays untouched.
    if (::GetConsoleMode(handle, &mode))
        ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

std::wstring PathOfArgument(const std::string& argument) {
    const int size = static_cast<int>(argument.size());
    // Room enough, since UTF-8 never takes fewer bytes than UTF-16 takes units: "é" is 2 bytes but
    // 1 unit.
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, argument.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}

void PrepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
    AskForEscapes(STD_OUTPUT_HANDLE);
    AskForEscapes(STD_ERROR_HANDLE);
}

std::string UserLanguage() {
    // Regional variants share a primary language: Austrian and Swiss German both give "de".
    switch (PRIMARYLANGID(::GetUserDefaultUILanguage())) {
    case LANG_ENGLISH: return "en";
    case LANG_FRENCH: return "fr";
    case LANG_GERMAN: return "de";
    case LANG_SPANISH: return "es";
    case LANG_DUTCH: return "nl";
    default: return {};
    }
}

void CatchInterrupts(void (*onInterrupt)()) {
    // Set before registering, because OnConsoleEvent calls it without a null check.
    interruptHandler = onInterrupt;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace platform
