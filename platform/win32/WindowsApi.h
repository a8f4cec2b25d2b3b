#pragma once
// The Win32 backend of the system services, and the one way into the system's
// headers: every Win32 source (this backend, the dialog framework's Win32
// backend in framework/win32/, the Win32 test support) includes this file,
// never <windows.h> itself.
//
// Implements, on real Win32 with the wide (W) functions only:
// - WindowHandle.h (PostMessage);
// - Thread.h (threads from the C runtime, events, the wait on two events),
//   SystemFile.h (VirtualAlloc'd buffers for reads from the medium; \\?\ for
//   long paths), Destination.h (files beneath the held root through
//   NtCreateFile, read from the medium unbuffered), Text.h (the thread's ANSI
//   code page), Drives.h, ProfileFile.h and Profile.h's settings folder
//   (beside the program, else in the user's local application data),
//   ModulePath.h, Shell.h;
// - Eject.h: the system's safe removal (cfgmgr32 and setupapi looked up when
//   first needed), else a dismount and media eject of the volume.
// Does not implement: the portable halves written once above it (File.cpp,
// MediumFile.cpp, FileBlocks.cpp, Profile.cpp), nor anything the tests
// alone use (that is in tests/support/win32/).
//
// framework/win32/ implements, on the same headers, the dialog framework:
// Wnd.h, Dialog.h (making and running dialogs from template resources,
// DefaultDialogProc), PaintDC.h, SystemMenu.h, Controls.h, App.h, Icon.h; and
// the program's entry (WinMain.cpp, linked into the program only), which
// first limits the DLL search to the system folder.
//
// The Windows macros whose names the framework's own members use
// (MessageBox, SendMessage, ...) are undefined here.
//
// The system's functions are declared without dllimport, so that a call goes
// through the import library's stub rather than straight through the import
// table: user32, gdi32, comctl32 and shell32 are bound on the first call (see
// platform/CMakeLists.txt), and the 32-bit linker drops the stub, the first
// call's way to the binding, of a function reached through the table only.
#define DECLSPEC_IMPORT
#include <windows.h>

#include <cfgmgr32.h>
#include <commctrl.h>
#include <dbt.h>
#include <setupapi.h>
#include <shellapi.h>
#include <shfolder.h>
#include <winioctl.h>
#include <winternl.h>

// Sent from Windows 8.1 on to per-monitor aware programs; the headers give
// it only when building for Windows 7 and later.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

#undef GetWindowText
#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef SetWindowText
#undef WriteProfileString

#ifdef __cplusplus
// The framework's window handle as the system's.
inline HWND Hwnd(void* window) { return static_cast<HWND>(window); }
#endif
