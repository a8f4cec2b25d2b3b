// The tests' entry in the Qt build: the Qt application on the main thread,
// where the window tests run their dialogs, on the offscreen platform unless
// another is asked for. Tests that need the desktop's services (UT_QT_DESKTOP
// set) run on the X display when there is one: offscreen opens no documents.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool onDisplay = !qEnvironmentVariableIsEmpty("UT_QT_DESKTOP") &&
                               !qEnvironmentVariableIsEmpty("DISPLAY");
        qputenv("QT_QPA_PLATFORM", onDisplay ? "xcb" : "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
