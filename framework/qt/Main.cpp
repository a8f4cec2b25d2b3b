// The program's entry on Qt: the Qt application, then the one application
// object. Its windows are modal dialogs that InitInstance runs, each with its
// own event loop; when it returns, the program is done. Removable volumes
// arriving and leaving reach the windows as WM_DEVICECHANGE meanwhile. The
// desktop file name lets Wayland compositors match the windows to the
// program's desktop entry.
//
// Before any of that, the command line is read: --help and --version are
// answered without a display, and anything the program and Qt do not take
// gets the usage on standard error and exit status 2. Without a display, or
// with one that cannot be opened, the program says so in one line and exits
// with status 1: Qt would abort.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/qt/VolumeNotifications.h"
#include "framework/qt/VolumeNotifier.h"

namespace {

constexpr const char kUsage[] =
    "Usage: %s [--help | --version]\n"
    "Opens the program's window on the desktop's display (X11 or Wayland).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -display NAME, are taken too.\n";

// Qt's options of every application (QGuiApplication, QApplication and the
// X11 platform's), each with a leading "-" or "--": those that take the
// next argument as their value, and those that stand alone.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// Qt's options that carry their value after "=".
constexpr const char* kQtOptionsWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool IsOneOf(const std::string& name, const char* const (&names)[N]) {
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

template <std::size_t N>
bool StartsWithOneOf(const std::string& name, const char* const (&starts)[N]) {
    for (const char* start : starts)
        if (name.rfind(start, 0) == 0 && name.size() > std::strlen(start)) return true;
    return false;
}

struct CommandLine {
    bool help = false;
    bool version = false;
    bool understood = true;
};

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            line.help = true;
            continue;
        }
        if (argument == "--version") {
            line.version = true;
            continue;
        }
        // Qt takes "-name" and "--name" alike.
        std::string name = argument.rfind("--", 0) == 0  ? argument.substr(2)
                           : argument.rfind("-", 0) == 0 ? argument.substr(1)
                                                         : std::string();
        if (IsOneOf(name, kQtOptionsWithValue) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (IsOneOf(name, kQtFlags) || StartsWithOneOf(name, kQtOptionsWithEquals)) continue;
        line.understood = false;
    }
    return line;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The value of Qt's option -NAME (or --NAME) on the command line, or null.
const char* QtOptionValue(int argc, char** argv, const std::string& name) {
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == "-" + name || argv[i] == "--" + name) value = argv[i + 1];
    return value;
}

// The platform the command line or QT_QPA_PLATFORM names, or empty.
std::string PlatformNamed(int argc, char** argv) {
    const char* platform = QtOptionValue(argc, argv, "platform");
    if (!platform) platform = std::getenv("QT_QPA_PLATFORM");
    return platform ? platform : "";
}

// A platform of its own (offscreen, vnc, ...) needs no display; xcb and
// wayland, Qt's choices by default, need an X or Wayland display, named by
// the environment or by -display.
bool NeedsDisplay(int argc, char** argv) {
    const std::string platform = PlatformNamed(argc, argv);
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0)
        return false;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !QtOptionValue(argc, argv, "display");
}

// The displays the environment names, for the line that says none opened.
std::string DisplaysNamed() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!IsSet(variable)) continue;
        named +=
            (named.empty() ? " (" : ", ") + std::string(variable) + "=" + std::getenv(variable);
    }
    return named.empty() ? named : named + ")";
}

// While the application is made, Qt's platform opens the display, and when
// none of its platforms can, it ends the process with a fatal message and
// abort(). Its messages are held back meanwhile: a fatal one becomes one
// line saying that the display cannot be opened, and exit status 1; the
// others are passed on once the application is made.
class DisplayOpening {
public:
    DisplayOpening() : previous_(qInstallMessageHandler(&Hold)) {}
    ~DisplayOpening() {
        qInstallMessageHandler(previous_);
        const std::lock_guard<std::mutex> lock(HeldLock());
        for (const HeldMessage& message : Held()) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
            previous_(message.type, context, message.text);
        }
        Held().clear();
    }
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category;
        QString text;
    };
    static std::vector<HeldMessage>& Held() {
        static std::vector<HeldMessage> held;
        return held;
    }
    static std::mutex& HeldLock() {
        static std::mutex lock;
        return lock;
    }
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s: cannot open the display%s\n", UT_PROGRAM_NAME,
                         DisplaysNamed().c_str());
            std::_Exit(1);
        }
        const std::lock_guard<std::mutex> lock(HeldLock());
        Held().push_back({type, context.category ? context.category : "", text});
    }

    QtMessageHandler previous_;
};

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ReadCommandLine(argc, argv);
    if (!line.understood) {
        std::fprintf(stderr, kUsage, UT_PROGRAM_NAME);
        return 2;
    }
    if (line.help) {
        std::printf(kUsage, UT_PROGRAM_NAME);
        return 0;
    }
    if (line.version) {
        std::printf("%s %s\n", UT_PROGRAM_NAME, UT_PROGRAM_VERSION);
        return 0;
    }
    if (NeedsDisplay(argc, argv)) {
        std::fprintf(stderr, "%s: needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     UT_PROGRAM_NAME);
        return 1;
    }
    std::optional<DisplayOpening> opening;
    opening.emplace();
    QApplication application(argc, argv);
    opening.reset();
    QGuiApplication::setDesktopFileName(QStringLiteral(UT_DESKTOP_ID));
    const framework::qt::VolumeNotifier volumes(framework::qt::BroadcastVolumeChange);
    if (CWinApp* app = AfxGetApp()) app->InitInstance();
    return 0;
}
