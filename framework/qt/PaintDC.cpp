// Painting on Qt: a QPainter on the window's widget.
#include <QPainter>

#include "framework/Icon.h"
#include "framework/PaintDC.h"
#include "framework/qt/QtBackend.h"

using framework::qt::WidgetOf;

// QPainter on a widget needs that widget's paint event to be running, so build and drop the object
// inside it. A handle without a widget leaves m_hDC null.
CPaintDC::CPaintDC(CWnd& window) : m_window(window), m_paintData{} {
    QWidget* widget = WidgetOf(window.GetSafeHwnd());
    m_hDC = widget ? new QPainter(widget) : nullptr;
}

CPaintDC::~CPaintDC() { delete static_cast<QPainter*>(m_hDC); }

bool CPaintDC::DrawIcon(int x, int y, framework::IconHandle icon) {
    auto* painter = static_cast<QPainter*>(m_hDC);
    const QIcon* image = framework::qt::IconOf(icon);
    // Either null gives false with nothing drawn.
    if (!painter || !image) return false;
    const framework::Size size = framework::SystemIconSize();
    painter->drawPixmap(x, y, image->pixmap(size.cx, size.cy));
    return true;
}
