// The program's entry: runs the one application object. Linked into the
// program only, never into a test.
#include "platform/win32/WindowsApi.h"

#include "platform/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->InitInstance()) return 0;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
