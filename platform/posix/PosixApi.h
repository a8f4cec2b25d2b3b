#pragma once
// The POSIX backend of the platform layer (Linux), and what its sources share.
//
// Implements, on the C++ standard library and POSIX calls:
// - Thread.h (threads, events, the wait on two events, the time-critical
//   priority as a real-time policy where the user may set one);
// - SystemFile.h (no sharing as an exclusive flock), Destination.h (the
//   removable volume mounted at the root; files beneath it through openat2,
//   read from the medium after dropping the file's cached pages, and a
//   fuseblk volume's device cache too where the program runs as root), Text.h
//   (Windows-1252 stands in for the ANSI code page), ModulePath.h;
// - ProfileFile.h: regular files only, opened without blocking, replaced
//   whole by a rename; and Profile.h's settings folder: beside the program,
//   unless it may not write there or the folder is installed software (in
//   /usr or /opt), then under $XDG_CONFIG_HOME;
// - Drives.h: removable volumes (mounted below /media or /run/media, or on a
//   removable or usb/mmc/memstick/firewire block device) lettered E: onward
//   in mount order, a drive's root its mount point; VolumeWatcher.h, the
//   mount table watched through libmount for an event loop;
// - Eject.h: UDisks2 on the system bus through sd-bus (Udisks.h holds what it
//   decides); without a bus or UDisks2, root's own unmount, never lazy or
//   forced; a volume that is no block device is never unmounted;
// - WindowHandle.h: posts handed to the receivers that the window backend
//   (framework/qt/) registers for its windows;
// - Shell.h: the system's opener (xdg-open), whose exit status tells whether
//   it found a program for the document.
// Does not implement: the dialog framework (framework/qt/QtBackend.h).
//
// Paths are the program's Windows-style wide paths, used as Linux paths: a
// backslash in wide text separates the parts, and what the kernel gave (a
// mount point, the program's folder) keeps its own bytes, backslashes and
// bytes that are not UTF-8 included.
#include <string>

#include "platform/FileError.h"

namespace platform::posix {

// A wide path as a Linux path: UTF-8, backslashes made slashes, and the
// bytes that WidePath marked as they were.
std::string LocalPath(const std::wstring& path);
// A Linux path as wide text that LocalPath turns back into the same bytes:
// UTF-8 decoded; a backslash, and each byte that is not part of well-formed
// UTF-8, marked as the lone surrogate U+DC00 + byte.
std::wstring WidePath(const std::string& path);
// A path of WidePath as a person reads it: a marked backslash as itself, a
// marked byte as U+FFFD.
std::wstring PathText(const std::wstring& path);

// Opens path without blocking (a FIFO would wait for a writer) and keeps the
// descriptor only when it is a regular file; else -1, with errno ENOENT when
// nothing has that name.
int OpenRegularFile(const std::string& path, int flags);

// The file layer's cause of a failure with this errno (ENOSPC: disk full).
FileErrorCause CauseOfError(int error);

}  // namespace platform::posix
