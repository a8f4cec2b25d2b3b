#pragma once
// <windows.h> for the window half of the platform layer, without the macros
// whose names the framework's own members use (MessageBox, SendMessage, ...).
#include <windows.h>

#undef GetWindowText
#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef SetWindowText
