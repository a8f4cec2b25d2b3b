#pragma once
// The POSIX backend of the platform layer (Linux), and what its sources share.
//
// Implements, on the C++ standard library and POSIX calls:
// - Thread.h (threads, events, the wait on two events, the time-critical
//   priority as a real-time policy where the user may set one);
// - SystemFile.h (no sharing as an exclusive flock; reads from the medium
//   after dropping the file's cached pages), FileSystem.h, Text.h
//   (Windows-1252 stands in for the ANSI code page), ModulePath.h;
// - Profile.h, changing files in place (other lines stay as they were), and
//   the settings folder beside the program or under $XDG_CONFIG_HOME;
// - Drives.h with no logical drive, until a volume service gives drive
//   letters to removable volumes;
// - Window.h's PostMessage onto message queues kept here, one per window
//   handle, in builds without windows (the Qt backend has its own).
// Does not implement: the dialog framework (Wnd.h, Dialog.h, PaintDC.h,
// SystemMenu.h, Controls.h, App.h, Icon.h) and Shell.h; those are the Qt
// backend's (platform/qt/QtBackend.h).
//
// Paths are the program's Windows-style wide paths, used as Linux paths.
#include <string>

#include "platform/Window.h"

namespace platform::posix {

// A wide path as a Linux path: UTF-8, backslashes made slashes.
std::string LocalPath(const std::wstring& path);

// The message queues behind PostMessage. A window registers a queue when it
// opens and unregisters it when it goes; handles are never reused, so a post
// to a window that is gone is dropped, whatever opened since.
WindowHandle RegisterPostQueue();
// Drops the queue and everything still in it.
void UnregisterPostQueue(WindowHandle queue);
// The oldest message of the queue, waiting up to timeoutMs for one; false on
// timeout or for a queue that is not registered.
bool TakePosted(WindowHandle queue, PostedMessage& out, unsigned timeoutMs);

}  // namespace platform::posix
