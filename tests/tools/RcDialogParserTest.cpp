// The dialog data of the Qt windows: the resource script's reader, the data
// the build made of ui/ui.rc, and dialog units as pixels.
#include <gtest/gtest.h>

#include <QIcon>

#include "framework/Icon.h"
#include "framework/qt/DialogTemplate.h"
#include "framework/qt/QtBackend.h"
#include "tools/dialogs/RcDialogParser.h"
#include "ui/resource.h"

using namespace framework::qt;

namespace {

// Covers the forms the reader must cope with: a comment line, an include, a trailing comment,
// doubled quotes inside a string, a style taken away with NOT, COMBOBOX with no text argument, and
// CONTROL with the window class spelled out.
constexpr char kScript[] = R"(// A comment line
#include "ui/resource.h"
IDR_MAINFRAME ICON "app.ico"

IDD_TEST DIALOGEX 0, 0, 100, 50
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Say ""hi"" — ok"
FONT 9, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    RTEXT           "Right", IDC_STATIC, 1, 2, 3, 4, SS_CENTERIMAGE | WS_GROUP
    PUSHBUTTON      "Go", IDCANCEL, 5, 6, 7, 8, NOT WS_VISIBLE | WS_TABSTOP  // trailing
    COMBOBOX        IDC_LIST, 9, 10, 11, 12, CBS_DROPDOWNLIST | WS_VSCROLL
    CONTROL         IDR_MAINFRAME, IDC_STATIC, "Static", SS_ICON, 13, 14, 15, 16
    CONTROL         "", 77, "msctls_progress32", WS_BORDER, 17, 18, 19, 20
END
)";

TEST(RcDialogParser, ReadsDialogsWithTheResourceCompilersDefaults) {
    const ParsedScript script = ParseScript(kScript);
    ASSERT_EQ(script.icons.size(), 1u);
    EXPECT_EQ(script.icons[0].id, "IDR_MAINFRAME");
    // The icon is known by its file name without the extension, app.ico becoming app.
    EXPECT_EQ(script.icons[0].name, U"app");
    ASSERT_EQ(script.dialogs.size(), 1u);
    const ParsedDialog& dialog = script.dialogs[0];
    EXPECT_EQ(dialog.id, "IDD_TEST");
    EXPECT_EQ(dialog.caption, U"Say \"hi\" \u2014 ok");
    EXPECT_EQ(dialog.units.cx, 100);
    EXPECT_EQ(dialog.style,
              style::DialogModalFrame | style::Popup | style::Caption | style::SysMenu);
    EXPECT_EQ(dialog.fontPoints, 9);
    // Must stop the test on a mismatch, since the loop and the fixed indexes below rely on exactly
    // five controls.
    ASSERT_EQ(dialog.controls.size(), 5u);

    // Child and Visible come by default, and NOT WS_VISIBLE takes Visible off the button again.
    // The combo box gains TabStop though its line does not write it. IDC_STATIC and IDCANCEL turn
    // into their numbers -1 and 2, while IDC_LIST stays a name and 77 stays as written.
    const struct {
        ControlKind kind;
        const char* id;
        std::uint32_t style;
        int x;
    } expected[] = {
        {ControlKind::Static, "-1",
         style::Child | style::Visible | style::Group | style::StaticRight |
             style::StaticCenterImage,
         1},
        {ControlKind::Button, "2", style::Child | style::TabStop, 5},
        {ControlKind::ComboBox, "IDC_LIST",
         style::Child | style::Visible | style::TabStop | style::ComboDropDownList | style::VScroll,
         9},
        {ControlKind::Static, "-1", style::Child | style::Visible | style::StaticIcon, 13},
        {ControlKind::Progress, "77", style::Child | style::Visible | style::Border, 17},
    };
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ParsedControl& control = dialog.controls[i];
        EXPECT_EQ(control.kind, expected[i].kind) << i;
        EXPECT_EQ(control.id, expected[i].id) << i;
        EXPECT_EQ(control.style, expected[i].style) << i;
        EXPECT_EQ(control.units.x, expected[i].x) << i;
    }
    EXPECT_EQ(dialog.controls[0].text, U"Right");
    // The first argument of an SS_ICON control names an image, so it lands in imageId rather than
    // in the text.
    EXPECT_EQ(dialog.controls[3].imageId, "IDR_MAINFRAME");
    EXPECT_EQ(dialog.controls[4].units.cy, 20);
}

TEST(RcDialogParser, RefusesWhatItDoesNotKnowNamingTheLine) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"    LISTBOX IDC_LIST, 1, 2, 3, 4\n", "line 3: unknown control statement LISTBOX"},
        {"    LTEXT \"a\", 1, 2, 3, 4, 5, SS_SPARKLE\n", "line 3: unknown style SS_SPARKLE"},
        {"    LTEXT \"a\", 1, 2, 3\n", "line 3: wrong number of arguments"},
        {"    LTEXT \"a, 1, 2, 3, 4, 5\n", "line 3: unterminated string"},
        {"    LTEXT \"a\", 1, 2, 3, x, 5\n", "line 3: expected a number: x"},
        {"    PUSHBUTTON \"a\", 1, 2, 3, 4, 5, WS_TABSTOP |\n", "line 3: malformed style"},
    };
    for (const auto& c : cases) {
        const std::string script = std::string("D DIALOGEX 0, 0, 1, 1\nBEGIN\n") + c.body + "END\n";
        try {
            ParseScript(script);
            // Reached when the parser accepts the body without throwing, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << c.body;
        } catch (const RcSyntaxError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // The script stops before END, so running out of input inside a dialog has to be an error too,
    // not a dialog with no controls.
    EXPECT_THROW(ParseScript("D DIALOGEX 0, 0, 1, 1\nBEGIN\n"), RcSyntaxError);
}

TEST(DialogTemplates, TheBuildMadeTheWindowsOfTheResourceScript) {
    const DialogTemplate* main = FindDialogTemplate(IDD_542UPDATETOOL_DIALOG);
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->caption, L"System Update for Tavrio");
    EXPECT_EQ(main->units.cx, 321);
    EXPECT_EQ(main->units.cy, 201);
    // Guards the index 17 used next. The count and the positions follow ui.rc, so adding or
    // reordering controls there means changing them here.
    ASSERT_EQ(main->controlCount, 19);
    const ControlTemplate& ok = main->controls[17];
    EXPECT_EQ(ok.id, 1);
    // Masking with both bits and expecting one checks two things at once: the button is the
    // default one, and it is not visible.
    EXPECT_EQ(ok.style & (style::Visible | style::ButtonDefault), style::ButtonDefault);
    const DialogTemplate* copy = FindDialogTemplate(IDD_COPY_DIALOG);
    ASSERT_NE(copy, nullptr);
    // The button reads "Cancel" in Japanese. It is written as escapes so that the check does not
    // depend on the encoding the compiler assumes for this source.
    EXPECT_STREQ(copy->controls[1].text, L"\u30AD\u30E3\u30F3\u30BB\u30EB");
    EXPECT_EQ(copy->style & style::SysMenu, 0u);
    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->controls[0].imageId, IDR_MAINFRAME);
    // Dialogs and icons are looked up apart: the icon's number finds no dialog here, and the About
    // box's number finds no icon name below.
    EXPECT_EQ(FindDialogTemplate(IDR_MAINFRAME), nullptr);
    EXPECT_STREQ(IconName(IDR_MAINFRAME), L"542UpdateTool");
    EXPECT_EQ(IconName(IDD_ABOUTBOX), nullptr);
}

TEST(DialogTemplates, TheIconIsDrawnFromItsVectorImage) {
    const QIcon* icon = IconOf(framework::LoadIconResource(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    for (const int size : {16, 32, 256}) {
        const QImage image = icon->pixmap(size, size).toImage();
        // QIcon may hand back a pixmap smaller than the one asked for when it has just small
        // bitmaps, so an exact width at 256 shows that the image scales.
        ASSERT_EQ(image.width(), size);
        // An image that failed to draw would be transparent, so the middle pixel must have some
        // opacity. Its colour is left open.
        EXPECT_NE(image.pixelColor(size / 2, size / 2).alpha(), 0) << size;
    }
}

TEST(DialogUnits, BecomePixelsOfTheFontsAverageCharacter) {
    EXPECT_EQ(AverageCharWidth(312), 6);  // 312 / 26 = 12, halved
    EXPECT_EQ(AverageCharWidth(338), 7);  // 13 / 2 rounds up
    // An average character 6 pixels wide and 14 high. A horizontal unit is a quarter of the width
    // and a vertical one an eighth of the height, here 1.5 and 1.75 pixels.
    const BaseUnits base{6, 14};
    const struct {
        int units;
        int horizontal;
        int vertical;
    } cases[] = {
        {0, 0, 0},       {4, 6, 7}, {8, 12, 14},  {321, 482, 562},
        {201, 302, 352}, {1, 2, 2}, {-3, -5, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HorizontalPixels(c.units, base), c.horizontal) << c.units;
        EXPECT_EQ(VerticalPixels(c.units, base), c.vertical) << c.units;
    }
}

}  // namespace
