#pragma once
// The shell's "open" of a document with its associated program.
#include <cstdint>
#include <string>

#include "platform/WindowHandle.h"

namespace platform {

// Starts the program associated with the document without waiting for it.
// A result above 32 means success; 32 or less is the system's error value
// (2 for a missing document, 31 for a document without an associated program).
std::uintptr_t ShellOpen(WindowHandle owner, const std::wstring& path);

}  // namespace platform
