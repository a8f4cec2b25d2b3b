// The application object on Qt: the wait cursor as the application's
// override cursor, and session restart.
#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "framework/App.h"
#include "framework/qt/QtBackend.h"

void CWinApp::BeginWaitCursor() {
    if (m_nWaitCursorCount++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorCount == 0) return;
    if (--m_nWaitCursorCount == 0) QGuiApplication::restoreOverrideCursor();
}

namespace framework {

// Qt's widgets need no registration; they need the application object.
bool RegisterCommonControls() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The desktop session restarts the program when it ends while the program
// runs.
bool RegisterForRestart() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return false;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& session) {
        session.setRestartHint(QSessionManager::RestartIfRunning);
    });
    return true;
}

}  // namespace framework
