#pragma once
// What a console program needs of the system beyond the standard library:
// its arguments as the program's paths, text on the console, the user's
// language and Ctrl-C.
#include <string>

namespace platform {

// A path given on the command line (UTF-8 on Windows, the system's bytes on
// Linux) as the program's wide path.
std::wstring PathOfArgument(const std::string& argument);

// Standard output and error take UTF-8; where they are a console, it shows
// UTF-8 and takes the terminal's escapes that redraw a line; output that
// nobody reads any more (a closed pipe) is dropped and ends nothing.
void PrepareConsole();

// The two letters of the language the user's locale names ("fr"), lower
// case, or empty: on Linux the first set of LC_ALL, LC_MESSAGES and LANG; on
// Windows the user's language of the user interface.
std::string UserLanguage();

// Calls onInterrupt (on a thread of the system's choosing, where it may only
// set atomic flags) at each Ctrl-C (on Linux also SIGTERM and SIGHUP), which
// then ends nothing by itself.
void CatchInterrupts(void (*onInterrupt)());

}  // namespace platform
