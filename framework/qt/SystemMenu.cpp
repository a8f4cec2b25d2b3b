// The system menu on Qt: the dialog's context menu.
#include <QAction>
#include <QMenu>

#include "framework/SystemMenu.h"
#include "framework/qt/QtBackend.h"

using framework::qt::ToQString;

bool CSystemMenu::AppendSeparator() {
    static_cast<QMenu*>(m_hMenu)->addSeparator();
    return true;
}

bool CSystemMenu::AppendItem(unsigned command, const std::wstring& text) {
    static_cast<QMenu*>(m_hMenu)->addAction(ToQString(text))->setData(command);
    return true;
}
