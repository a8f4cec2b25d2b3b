// The program's entry: runs the one application object. Linked into the
// program only, never into a test.
#include "platform/win32/WindowsApi.h"

#include "framework/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before the first call into user32 or another system DLL beyond kernel32
    // binds it: none of them, nor what they load, comes from beside the program.
    framework::LimitDllSearchToSystemFolder();
    // The program's windows are modal dialogs that InitInstance runs, each
    // with its own message loop; when it returns, the program is done.
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
