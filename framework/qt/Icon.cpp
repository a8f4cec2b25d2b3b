// Icons on Qt: the script's icons from their vector images, at the style's
// large icon size.
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <map>
#include <memory>

#include "framework/Icon.h"
#include "framework/qt/QtBackend.h"

namespace framework {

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

}  // namespace framework
