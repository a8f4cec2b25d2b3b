#pragma once
// The Qt 6 Widgets backend of our dialog framework: the Linux windows.
//
// Implements: CWnd, CDialog (DoModal with the owner disabled, EndDialog,
// WM_INITDIALOG, Enter to the focused or default push button, Esc to
// IDCANCEL, the close box as SC_CLOSE), dialogs laid out from the templates
// of ui/ui.rc in dialog units of the application's default font (it stands in
// for the templates' MS Shell Dlg), message maps fed by sent messages (at
// once), posted messages (queued events, in posting order, dropped once the
// window is gone) and timers (QTimer, WM_TIMER), the default handling of
// SC_CLOSE, WM_CLOSE and WM_DEVICECHANGE, CComboBox and CProgressCtrl with
// their Win32 results (a drop-down list opens as wide as its longest entry,
// the closed box as wide as its template, showing its entry shortened in the
// middle and whole in its tooltip; each list named by the static text before
// it), statics and push buttons with BN_CLICKED and
// CBN_SELCHANGE, MessageBox as QMessageBox (OK, Retry/Cancel; error, warning
// and information icons; the first button the default), the wait cursor,
// the script's icons from their vector images, the system menu as the
// window's context menu, the application object, and the way volume changes
// enter the windows (VolumeNotifications.h).
//
// Does not implement: controls other than the templates' (static, push
// button, drop-down list, progress bar), other boxes than OK and Retry/Cancel
// and flags that pick another default button, painting by the program while the
// window is shown (WM_PAINT reaches a handler only while it is minimised),
// or the drives themselves and the shell's open (Drives.h and Shell.h are
// services of platform/posix/).
//
// Window handles are the keys of the platform's receivers of posts
// (platform/WindowHandle.h), never reused. Widgets live on the thread
// of the Qt application; a CWnd call from another thread runs there and
// waits, as a message sent across threads does on Win32, and PostMessage may
// come from any thread.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QThread>
#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/Dialog.h"
#include "framework/qt/DialogTemplate.h"

class QEventLoop;
class QIcon;
class QMenu;
class QTimer;

namespace framework::qt {

// Runs work on the windows' thread and gives its result, waiting meanwhile,
// as a message sent to a window of another thread does on Win32.
template <class Work>
auto OnWindowThread(Work work) -> decltype(work()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return work();
    if constexpr (std::is_void_v<decltype(work())>) {
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
    } else {
        decltype(work()) result{};
        QMetaObject::invokeMethod(
            app, [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

QString ToQString(const std::wstring& text);
std::wstring FromQString(const QString& text);

// A handle for the object (a window or a control), until it is
// unregistered: the platform's receiver of posts to it, which become
// MessageEvents of the object's thread.
WindowHandle RegisterWindow(QObject* object);
void UnregisterWindow(WindowHandle handle);
// The live object or widget of a handle, or null. The pointer may be used
// on the object's thread only.
QObject* ObjectOf(WindowHandle handle);
QWidget* WidgetOf(WindowHandle handle);
WindowHandle HandleOf(const QObject* object);

// Windows know their control id and their owner by properties.
constexpr char kIdProperty[] = "frameworkControlId";
constexpr char kOwnerProperty[] = "frameworkOwner";
// Registers a top-level window (a dialog, a message box) owned by owner (or
// by none), and the children given ids; the window system keeps it above its
// owner.
WindowHandle RegisterTopLevel(QWidget* window, QWidget* owner);
// Unregisters the window and its children.
void UnregisterTopLevel(QWidget* window);
// The child of window with the control id, or null.
QWidget* ChildWithId(const QWidget* window, int id);
WindowHandle OwnerOf(const QWidget* window);

// The window's own enabled state, as WS_DISABLED tells it: a control of a
// disabled dialog is still enabled itself.
bool IsOwnEnabled(const QWidget* widget);

// Keeps a modal window's owner disabled while the modal window runs, as the
// dialog manager does, and then gives the keyboard focus back to the owner's
// control that had it (Qt drops the focus of a window that is disabled).
class OwnerDisabled {
public:
    explicit OwnerDisabled(QWidget* owner);
    ~OwnerDisabled() { Release(); }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    // Enables the owner again now rather than at the end of the scope.
    void Release();

private:
    QPointer<QWidget> owner_;  // null unless it was enabled and is disabled here
    QPointer<QWidget> focus_;
};
// The text a window shows: a caption, a label's or button's text, the
// selected entry of a combo box.
QString TextOf(const QWidget* widget);
void SetTextOf(QWidget* widget, const QString& text);

// A message as an event of the window's queue.
class MessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    MessageEvent(unsigned message, WParam wParam, LParam lParam)
        : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}
    const unsigned message;
    const WParam wParam;
    const LParam lParam;
};

// Centers the window over its owner while the owner shows, else on the
// primary screen, and keeps it inside the screen's work area.
void CenterWindow(QWidget* window);

// The message handled at once by the window: its dialog's message map, else
// the default handling.
LResult SendToWindow(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// The window of one CDialog from DoModal to its end.
class DialogWindow : public QDialog {
public:
    DialogWindow(CDialog& dialog, const DialogTemplate& layout);
    ~DialogWindow() override;

    static DialogWindow* Of(WindowHandle handle);
    CDialog& Dialog() const { return dialog_; }
    WindowHandle Handle() const { return handle_; }

    // Runs the dialog with owner (may be null) disabled meanwhile.
    std::intptr_t RunModal(QWidget* owner);
    void End(int result);
    std::uint32_t Style() const { return layout_.style; }

    bool SetTimer(std::uintptr_t id, unsigned periodMs);
    bool KillTimer(std::uintptr_t id);
    QMenu& SystemMenu();

    LResult Dispatch(unsigned message, WParam wParam, LParam lParam);
    // WM_COMMAND from the control (may be null) with the id.
    void Command(int id, unsigned notifyCode, const QWidget* control);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Build();
    QWidget* MakeControl(const ControlTemplate& control);
    static void NameAfterLabel(QWidget* control, QWidget* previous);
    void Place(QWidget* widget, const UnitRect& units, bool keepHeight);
    int DefaultButtonId() const;
    void FocusFirstTabStop();

    CDialog& dialog_;
    const DialogTemplate& layout_;
    WindowHandle handle_;
    BaseUnits base_{};
    std::vector<std::pair<std::uintptr_t, QTimer*>> timers_;
    QMenu* systemMenu_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
};

// The icon that LoadIconResource gives for the handle it returned.
const QIcon* IconOf(IconHandle icon);

}  // namespace framework::qt
