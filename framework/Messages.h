#pragma once
// Window messages, notification codes, command ids and message-box flags that
// the windows use, with the values Windows gives them. The program's own
// messages are listed in platform/AppMessages.h.
#include "platform/WindowHandle.h"

namespace framework {

namespace msg {
constexpr unsigned Destroy = 0x0002;
constexpr unsigned Paint = 0x000F;
constexpr unsigned Close = 0x0010;
constexpr unsigned IconEraseBackground = 0x0027;
constexpr unsigned QueryDragIcon = 0x0037;
constexpr unsigned InitDialog = 0x0110;
constexpr unsigned Command = 0x0111;
constexpr unsigned SysCommand = 0x0112;
constexpr unsigned Timer = 0x0113;
constexpr unsigned DeviceChange = 0x0219;
}  // namespace msg

// Notification codes carried by WM_COMMAND in the high word of wParam.
namespace notify {
constexpr unsigned ButtonClicked = 0;
constexpr unsigned ComboSelChange = 1;
}  // namespace notify

// Command ids of the dialog manager, the message boxes and the system menu.
namespace cmd {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Retry = 4;
constexpr unsigned SysClose = 0xF060;
constexpr unsigned SysCommandMask = 0xFFF0;
}  // namespace cmd

// Message-box buttons and icons.
namespace mb {
constexpr unsigned Ok = 0x00;
constexpr unsigned RetryCancel = 0x05;
constexpr unsigned IconError = 0x10;
constexpr unsigned IconWarning = 0x30;
constexpr unsigned IconInformation = 0x40;
}  // namespace mb

}  // namespace framework
