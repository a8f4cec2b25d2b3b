#pragma once
// The application: reads the language from the settings file, runs the main
// window and stores the language when the window closes.
#include <string>

#include "framework/App.h"

class C542UpdateToolApp : public CWinApp {
public:
    C542UpdateToolApp();

    // The whole program: the main window, run until it closes; returns false.
    bool InitInstance() override;

    // Runs the main window in the language stored in the settings file and
    // stores the language it closes with.
    void RunMainWindow(const std::wstring& settingsPath);
};
