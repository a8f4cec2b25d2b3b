#pragma once
// The application object: the one object the program's entry runs. Its
// InitInstance runs once, and the program ends when it returns.
#include "framework/Wnd.h"

class CWinApp {
public:
    // The object made last is the one the program's entry and AfxGetApp use.
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Registers the process for restart when m_dwRestartManagerSupportFlags
    // asks for it. Returns true.
    virtual bool InitInstance();

    // The wait cursor is shown from the first Begin to the matching End.
    void BeginWaitCursor();
    void EndWaitCursor();
    bool IsWaitCursorShown() const { return m_nWaitCursorCount > 0; }

    // Without a window of their own, dialogs are owned by this one.
    CWnd* m_pMainWnd = nullptr;
    unsigned m_dwRestartManagerSupportFlags = 0;
    static constexpr unsigned kRestartManagerSupportRestart = 1;

private:
    int m_nWaitCursorCount = 0;
    void* m_hPreviousCursor = nullptr;
    CWinApp* m_pPreviousApp;
};

CWinApp* AfxGetApp();

// The application's wait cursor for the object's lifetime.
class CWaitCursor {
public:
    CWaitCursor() {
        if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor();
    }
    ~CWaitCursor() {
        if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

namespace framework {

// Registers the standard common-control classes (progress bar and the like).
bool RegisterCommonControls();

// Asks the system to restart the program after a crash or an update; no
// recovery callback.
bool RegisterForRestart();

// Libraries loaded by name from here on come from the system folder only,
// never from the program's folder (often a download folder that holds
// anything) or the current folder. The program's entry calls it first.
void LimitDllSearchToSystemFolder();

}  // namespace framework
