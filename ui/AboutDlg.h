#pragma once
// The About box (template 100), opened from the main window's system menu.
#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
