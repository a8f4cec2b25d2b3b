// The names that the resource scripts (ui/ui.rc, app/app.rc) use: window,
// control and dialog styles, version block constants, RT_MANIFEST. Kept here
// so that no file outside platform/win32 includes a Windows header.
#pragma once

#include "platform/win32/WindowsApi.h"  // <windows.h> brings <winver.h> for the version block

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
