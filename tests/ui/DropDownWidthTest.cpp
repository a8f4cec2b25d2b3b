// The open drive list on Qt shows its longest entry in full, while the closed
// box keeps the width of the template. Some styles widen the open list by
// themselves (Fusion), others do not (Windows); both are tried.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>

#include "platform/qt/QtBackend.h"
#include "support/WindowDriver.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace platform;
using namespace ui_driver;

TEST(DropDownWidthTest, TheOpenListShowsTheLongestEntryInFullInEveryStyle) {
    const QString usualStyle = QApplication::style()->name();
    for (const char* style : {"Windows", "Fusion"}) {
        SCOPED_TRACE(style);
        ASSERT_NE(QApplication::setStyle(QString::fromLatin1(style)), nullptr);
        RunMainWindow(0, [](unsigned, WindowHandle main) {
            SetComboEntries(
                main, IDC_COMBO_DRIVE,
                {L"/media/E/",
                 L"/media/A-RATHER-LONG-MOUNT-POINT/ (UPDATE STICK 2026, Removable Disk)"},
                0);
            qt::OnWindowThread([main] {
                QComboBox* combo = nullptr;
                for (QComboBox* child : qt::WidgetOf(main)->findChildren<QComboBox*>())
                    if (child->property(qt::kIdProperty).toInt() == IDC_COMBO_DRIVE) combo = child;
                ASSERT_NE(combo, nullptr);
                const int closedWidth = combo->width();

                combo->showPopup();
                QApplication::processEvents();
                QAbstractItemView* list = combo->view();
                ASSERT_TRUE(list->isVisible());
                EXPECT_GE(list->viewport()->width(),
                          list->sizeHintForIndex(list->model()->index(1, 0)).width());
                combo->hidePopup();
                EXPECT_EQ(combo->width(), closedWidth);
            });
        });
    }
    QApplication::setStyle(usualStyle);
}
