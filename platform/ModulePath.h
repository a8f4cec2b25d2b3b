#pragma once
// The path of the running executable.
#include <string>

namespace platform {

// The full path of the program's own executable, of any length, or the
// empty string when the system gives none.
std::wstring ModuleFileName();

}  // namespace platform
