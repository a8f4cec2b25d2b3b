// The part of the application object that needs no system: the current
// object and the start-up steps every system shares.
#include "framework/App.h"

namespace {

CWinApp* currentApp = nullptr;

}  // namespace

CWinApp::CWinApp() : m_pPreviousApp(currentApp) { currentApp = this; }

CWinApp::~CWinApp() { currentApp = m_pPreviousApp; }

CWinApp* AfxGetApp() { return currentApp; }

bool CWinApp::InitInstance() {
    if (m_dwRestartManagerSupportFlags & kRestartManagerSupportRestart)
        framework::RegisterForRestart();
    return true;
}
