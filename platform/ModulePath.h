#pragma once
// The running executable: its path, and its folder, the anchor of the
// settings file, the update folder and the instructions documents.
#include <string>

#include "platform/Destination.h"

namespace platform {

// The full path of the program's own executable, of any length, or the
// empty string when the system gives none.
std::wstring ModuleFileName();

// Whether the program's own executable is a file of the volume (a program
// run from the stick it prepares): the volume's device number on Linux, its
// serial on Windows.
bool ModuleLiesOn(const HeldVolume& volume);

}  // namespace platform

// The folder with its final backslash, such as C:\Tools\ ; false with an
// empty folder when the system gives no executable path.
bool GetModuleDir(std::wstring& folder);
