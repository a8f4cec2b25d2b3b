// The program's entry on Qt: the Qt application, then the one application
// object. Its windows are modal dialogs that InitInstance runs, each with its
// own event loop; when it returns, the program is done. Removable volumes
// arriving and leaving reach the windows as WM_DEVICECHANGE meanwhile. The
// desktop file name lets Wayland compositors match the windows to the
// program's desktop entry.
#include <QApplication>

#include "framework/App.h"
#include "framework/qt/VolumeNotifications.h"
#include "framework/qt/VolumeNotifier.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(UT_DESKTOP_ID));
    const framework::qt::VolumeNotifier volumes(framework::qt::BroadcastVolumeChange);
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
