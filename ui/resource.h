// Resource numbers of the windows: dialog templates, the icon and the
// controls. Plain #defines so that both C++ and the resource compiler read it.
#pragma once

#define IDD_ABOUTBOX             100
#define IDD_542UPDATETOOL_DIALOG 102
#define IDR_MAINFRAME            128
#define IDD_COPY_DIALOG          129

#define IDC_STATIC_LANGUAGE      1000
#define IDC_COMBO_LANGUAGE       1001
#define IDC_STATIC_STEP1         1002
#define IDC_STATIC_STEP2         1003
#define IDC_STATIC_STEP3         1004
#define IDC_STATIC_STEP4         1005
#define IDC_STATIC_STEP5         1006
#define IDC_STATIC_STEP6         1007
#define IDC_BUTTON_INSTRUCTIONS  1008
#define IDC_COMBO_DRIVE          1009
#define IDC_BUTTON_COPY          1010
#define IDC_STATIC_FILENAME      1011
#define IDC_PROGRESS_COPY        1012

// The About item of the system menu.
#define IDM_ABOUTBOX 0x0010
