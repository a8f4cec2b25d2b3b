// Presses one key with real input (the X test extension) and waits until a
// top-level window of the given name is mapped; prints the seconds between
// the two. With a second name, it also prints for how long a window of that
// name was shown in between (mapped until unmapped or destroyed): the time
// that is not the windows' own when that window is a progress dialog. One
// process that watches the X server's events, so each moment is seen as it
// happens rather than at the next poll.
//
//   press_until_window KEY NAME [TIMEOUT_S [SHOWN_NAME]]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return {};
    std::string text(name);
    XFree(name);
    return text;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // a window may go before we ask about it

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KEY NAME [TIMEOUT_S]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[2];
    const double timeout = argc > 3 ? std::atof(argv[3]) : 60.0;
    const std::string shownName = argc > 4 ? argv[4] : "";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    int event, error, major, minor;
    if (!key || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no such key, or no X test extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::set<Window> mapped;  // mapped top-level windows whose name may still change
    Window shown = 0;         // the window of shownName, once it is mapped
    Clock::time_point shownAt{}, hiddenAt{};
    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);

    const Clock::time_point deadline = pressed + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(timeout));
    for (;;) {
        while (!XPending(display)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                std::fprintf(stderr, "no window \"%s\" within %.0f s\n", wanted.c_str(), timeout);
                return 1;
            }
            pollfd watched{ConnectionNumber(display), POLLIN, 0};
            poll(&watched, 1, static_cast<int>(left.count()));
        }
        XEvent e;
        XNextEvent(display, &e);
        Window seen = 0;
        if (e.type == CreateNotify) {
            XSelectInput(display, e.xcreatewindow.window, PropertyChangeMask);
        } else if (e.type == MapNotify && e.xmap.event == root) {
            mapped.insert(e.xmap.window);
            seen = e.xmap.window;
        } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
            const Window gone = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
            mapped.erase(gone);
            if (gone == shown && hiddenAt == Clock::time_point{}) hiddenAt = Clock::now();
        } else if (e.type == PropertyNotify && e.xproperty.atom == XA_WM_NAME &&
                   mapped.count(e.xproperty.window)) {
            seen = e.xproperty.window;
        }
        const std::string name = seen ? NameOf(display, seen) : std::string();
        if (seen && !shown && !shownName.empty() && name == shownName) {
            shown = seen;
            shownAt = Clock::now();
        }
        if (seen && name == wanted) {
            const Clock::time_point now = Clock::now();
            const std::chrono::duration<double> took = now - pressed;
            if (shownName.empty()) {
                std::printf("%.4f\n", took.count());
            } else {
                if (!shown) {
                    std::fprintf(stderr, "no window \"%s\" was shown\n", shownName.c_str());
                    return 1;
                }
                const std::chrono::duration<double> during =
                    (hiddenAt == Clock::time_point{} ? now : hiddenAt) - shownAt;
                std::printf("%.4f %.4f\n", took.count(), during.count());
            }
            XCloseDisplay(display);
            return 0;
        }
    }
}
