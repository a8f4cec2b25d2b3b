// The drive list on Qt with the long mount points that desktops make: the
// closed box shows which stick is selected, shortened in its middle, with
// the whole entry as its tooltip, and the open list shows every entry whole.
// Run at screen scale 1 and, by a second CTest run, 2 (QT_SCALE_FACTOR). Some
// styles widen the open list by themselves (Fusion), others do not
// (Windows): both are tried.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include "framework/qt/QtBackend.h"
#include "support/WindowDriver.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

// The entries and, for each, what the closed box must show of it whole: the
// stick's folder, or the whole entry where it fits.
struct Entry {
    const wchar_t* text;
    const wchar_t* shownWhole;
};
const Entry kEntries[] = {
    {L"/media/E/ (Removable Disk)", L"/media/E/ (Removable Disk)"},
    {L"/run/media/anna/KINGSTON/ (Removable Disk)", L"/KINGSTON/ (Remov"},
    // A mount point of 60 characters.
    {L"/media/tavrio-service/update-2026-12-workshop-north/UTSTICK/ (Removable Disk)",
     L"/UTSTICK/ (Remov"},
};

// Sees what a combo box paints in its closed box: the text of its label and
// the field the label goes into.
class LabelRecorder : public QProxyStyle {
public:
    explicit LabelRecorder(const QString& style) : QProxyStyle(QStyleFactory::create(style)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            combo && element == CE_ComboBoxLabel) {
            painted = combo->currentText;
            field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QString painted;
    mutable QRect field;
};

QComboBox* DriveList(WindowHandle main) {
    return qobject_cast<QComboBox*>(qt::ChildWithId(qt::WidgetOf(main), IDC_COMBO_DRIVE));
}

double ScreenScale() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? 1.0 : scale.toDouble();
}

}  // namespace

TEST(DropDownListTest, ClosedShowsWhichStickIsSelectedOpenShowsEveryEntryWhole) {
    const QString usualStyle = QApplication::style()->name();
    for (const char* styleName : {"Windows", "Fusion"}) {
        const QString style = QString::fromLatin1(styleName);
        SCOPED_TRACE(styleName);
        ASSERT_NE(QApplication::setStyle(style), nullptr);
        RunMainWindow(0, [&](unsigned, WindowHandle main) {
            std::vector<std::wstring> texts;
            for (const Entry& entry : kEntries) texts.emplace_back(entry.text);
            SetComboEntries(main, IDC_COMBO_DRIVE, texts, 0);
            qt::OnWindowThread([&] {
                QComboBox* combo = DriveList(main);
                ASSERT_NE(combo, nullptr);
                EXPECT_DOUBLE_EQ(combo->devicePixelRatioF(), ScreenScale());
                const int closedWidth = combo->width();

                LabelRecorder recorder(style);
                combo->setStyle(&recorder);
                for (int index = 0; index < combo->count(); ++index) {
                    const QString text = qt::ToQString(kEntries[index].text);
                    SCOPED_TRACE(text.toStdString());
                    combo->setCurrentIndex(index);
                    combo->grab();
                    const QString& painted = recorder.painted;
                    EXPECT_LE(combo->fontMetrics().horizontalAdvance(painted),
                              recorder.field.width() - 2)
                        << painted.toStdString() << " is cut off by the box";
                    EXPECT_TRUE(painted.contains(qt::ToQString(kEntries[index].shownWhole)))
                        << painted.toStdString();
                    EXPECT_EQ(combo->toolTip(), text);
                    EXPECT_EQ(combo->itemText(index), text) << "the entry itself stays whole";
                }
                combo->setStyle(nullptr);

                combo->showPopup();
                QApplication::processEvents();
                QAbstractItemView* list = combo->view();
                ASSERT_TRUE(list->isVisible());
                for (int index = 0; index < combo->count(); ++index)
                    EXPECT_GE(list->viewport()->width(),
                              list->sizeHintForIndex(list->model()->index(index, 0)).width())
                        << qt::FromQString(combo->itemText(index)).size() << " characters";
                combo->hidePopup();
                EXPECT_EQ(combo->width(), closedWidth);
            });
        });
    }
    QApplication::setStyle(usualStyle);
}
