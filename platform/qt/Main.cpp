// The program's entry on Qt: the Qt application, then the one application
// object. Its windows are modal dialogs that InitInstance runs, each with its
// own event loop; when it returns, the program is done.
#include <QApplication>

#include "platform/App.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
