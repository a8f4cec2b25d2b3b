// The program's entry: runs the one application object. Linked into the
// program only, never into a test.
#include "platform/win32/WindowsApi.h"

#include "framework/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    framework::LimitDllSearchToSystemFolder();
    // The program's windows are modal dialogs that InitInstance runs, each
    // with its own message loop; when it returns, the program is done.
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
