// The application object on Qt: the wait cursor as the application's
// override cursor, session restart, and the script's icons.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QSessionManager>
#include <QStyle>
#include <map>
#include <memory>

#include "framework/App.h"
#include "framework/Icon.h"
#include "framework/qt/QtBackend.h"

void CWinApp::BeginWaitCursor() {
    if (m_nWaitCursorCount++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorCount == 0) return;
    if (--m_nWaitCursorCount == 0) QGuiApplication::restoreOverrideCursor();
}

namespace platform {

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

// The script's icons, drawn from their vector images (compiled in as
// :/icons/NAME.svg), made once and kept.
IconHandle LoadIconResource(int id) {
    static std::map<int, std::unique_ptr<QIcon>> icons;
    const wchar_t* name = qt::IconName(id);
    if (!name) return nullptr;
    std::unique_ptr<QIcon>& icon = icons[id];
    if (!icon)
        icon = std::make_unique<QIcon>(QStringLiteral(":/icons/") + QString::fromWCharArray(name) +
                                       QStringLiteral(".svg"));
    return icon->isNull() ? nullptr : icon.get();
}

Size SystemIconSize() {
    const int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    return {size, size};
}

namespace qt {

const QIcon* IconOf(IconHandle icon) { return static_cast<const QIcon*>(icon); }

}  // namespace qt

}  // namespace platform
