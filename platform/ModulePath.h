#pragma once
// The running executable: its path, and its folder, the anchor of the
// settings file, the update folder and the instructions documents.
#include <string>

namespace platform {

// The full path of the program's own executable, of any length, or the
// empty string when the system gives none.
std::wstring ModuleFileName();

}  // namespace platform

// The folder with its final backslash, such as C:\Tools\ ; false with an
// empty folder when the system gives no executable path.
bool GetModuleDir(std::wstring& folder);
