// The program's entry on Qt: the Qt application, then the one application
// object. Its windows are modal dialogs that InitInstance runs, each with its
// own event loop; when it returns, the program is done. Removable volumes
// arriving and leaving reach the windows as WM_DEVICECHANGE meanwhile. The
// desktop file name lets Wayland compositors match the windows to the
// program's desktop entry.
//
// Before any of that, --help and --version are answered without a display,
// and without a display the program says so in one line: Qt would abort.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/App.h"
#include "framework/qt/VolumeNotifications.h"
#include "framework/qt/VolumeNotifier.h"

namespace {

bool HasArgument(int argc, char** argv, const char* wanted) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0) return true;
    return false;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// A platform of its own (offscreen, vnc, ...) given by -platform or
// QT_QPA_PLATFORM needs no display; xcb and wayland, Qt's choices by
// default, need an X or Wayland display.
bool NeedsDisplay(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 &&
        std::strncmp(platform, "wayland", 7) != 0)
        return false;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (HasArgument(argc, argv, "--help")) {
        std::printf(
            "Usage: %s [--help | --version]\n"
            "Opens the program's window on the desktop's display (X11 or Wayland).\n"
            "\n"
            "  --help     print this help and exit\n"
            "  --version  print the version and exit\n",
            UT_PROGRAM_NAME);
        return 0;
    }
    if (HasArgument(argc, argv, "--version")) {
        std::printf("%s %s\n", UT_PROGRAM_NAME, UT_PROGRAM_VERSION);
        return 0;
    }
    if (NeedsDisplay(argc, argv)) {
        std::fprintf(stderr, "%s: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     UT_PROGRAM_NAME);
        return 1;
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(UT_DESKTOP_ID));
    const framework::qt::VolumeNotifier volumes(framework::qt::BroadcastVolumeChange);
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
