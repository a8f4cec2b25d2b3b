// The main window as a person sees it: captions in every language, the
// language list, the system menu's About box and the ways to close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "framework/App.h"
#include "framework/Icon.h"
#include "i18n/LangString.h"
#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"
#include "ui/542UpdateToolDlg.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

// The controls whose captions follow the language, in the order of their
// texts' numbers from kLanguageLabelText on; a caption text added to the
// catalogue needs its control here.
constexpr int kCaptionIds[] = {
    IDC_STATIC_LANGUAGE, IDC_STATIC_STEP1, IDC_STATIC_STEP2, IDC_STATIC_STEP3,
    IDC_STATIC_STEP4,    IDC_STATIC_STEP5, IDC_STATIC_STEP6, IDC_BUTTON_INSTRUCTIONS,
    IDC_BUTTON_COPY,     cmd::Cancel,
};
// The table is walked in step with the text numbers, so its length must equal the span from
// kLanguageLabelText to kExitButtonText, both ends included; a caption added on one side alone
// stops the build.
static_assert(std::size(kCaptionIds) == kExitButtonText - kLanguageLabelText + 1);

void ExpectCaptionsIn(WindowHandle main, std::int32_t offset) {
    EXPECT_EQ(WindowText(main), LoadLangString(offset, kTitleText)) << offset;
    unsigned number = kLanguageLabelText;
    for (const int id : kCaptionIds) {
        const std::wstring expected = LoadLangString(offset, number++);
        // A control without a caption would equal an empty expected text, so the comparison below
        // would then prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ControlText(main, id), expected) << "control " << id << ", offset " << offset;
    }
}

// The centre of one rectangle is the centre of the other, to the pixel that
// rounding may take.
void ExpectCentredOn(const Rect& inner, const Rect& outer) {
    // The sums are twice the centres, which spares the halving: a difference of 2 is one pixel.
    // Edges 100 and 301 against 0 and 400 give 401 and 400, half a pixel apart.
    EXPECT_NEAR(inner.left + inner.right, outer.left + outer.right, 2);
    EXPECT_NEAR(inner.top + inner.bottom, outer.top + outer.bottom, 2);
}

// gtest builds a new fixture for each test, so dialog carries nothing over. Tests that open
// several windows in a loop make their own dialog for each pass instead.
class MainDialogTest : public testing::Test {
protected:
    // Runs the main window in the language of offset while drive works it.
    std::intptr_t Run(std::int32_t offset, const MainWindowDriver& drive) {
        // This overload does not press Exit afterwards, so drive has to close the window itself.
        // An ASSERT that fails inside drive returns from drive alone; RunDriven then cancels what
        // is still open.
        return RunMainWindow(dialog, offset, drive);
    }

    // Outlives the window, so a test can still read m_nLangOffset from it once Run has returned.
    C542UpdateToolDlg dialog;
};

}  // namespace

TEST_F(MainDialogTest, OpensInTheGivenLanguageWithEveryLanguageListedInItsOwn) {
    for (const std::int32_t offset : kLangOffsets) {
        C542UpdateToolDlg opened;
        RunMainWindow(opened, offset, [&](unsigned ui, WindowHandle main) {
            ExpectCaptionsIn(main, offset);
            ExpectCentredOn(WindowRect(main), WorkArea());
            std::vector<std::wstring> names;
            // Each name is loaded with its own language's offset, not the window's, so the
            // expected list is the same in every pass.
            for (const std::int32_t language : kLangOffsets)
                names.push_back(LoadLangString(language, kLanguageNameText));
            EXPECT_EQ(ComboEntries(main, IDC_COMBO_LANGUAGE), names);
            // A language's place in the list is its place in kLangOffsets, which links the
            // selection to the offset.
            EXPECT_EQ(ComboSelection(main, IDC_COMBO_LANGUAGE),
                      static_cast<int>(LangIndexOf(offset)));
            // Ties one control to its text by name, apart from the running number that
            // ExpectCaptionsIn counts up.
            EXPECT_EQ(ControlText(main, IDC_STATIC_STEP1), LoadLangString(offset, kStep1Text));
            EXPECT_EQ(FocusedControlId(ui), IDC_COMBO_LANGUAGE);
            ClickButton(main, cmd::Cancel);
        });
    }
}

TEST_F(MainDialogTest, PickingALanguageChangesEveryCaptionAtOnce) {
    const std::intptr_t result = Run(0, [](unsigned, WindowHandle main) {
        // The picks go forwards, backwards and back to the first entry, so a caption left over
        // from an earlier language shows up whichever way the language changes.
        for (const int index : {2, 1, 3, 4, 0, 4}) {
            PickComboEntry(main, IDC_COMBO_LANGUAGE, index);
            ExpectCaptionsIn(main, kLangOffsets[static_cast<std::size_t>(index)]);
            EXPECT_EQ(ComboEntries(main, IDC_COMBO_LANGUAGE)[0], L"English")
                << "the list keeps its names";
        }
        ClickButton(main, cmd::Cancel);
    });
    EXPECT_EQ(result, cmd::Cancel);
    // The last pick was index 4, whose offset is 4000. Leaving by Cancel does not bring back the
    // opening offset 0.
    EXPECT_EQ(dialog.m_nLangOffset, 4000);
}

TEST_F(MainDialogTest, ArrowKeysOnTheClosedListSwitchTheLanguageStepByStep) {
    Run(0, [](unsigned ui, WindowHandle main) {
        // PressKey names no control, so the test depends on the language list having the focus
        // from the start.
        ASSERT_EQ(FocusedControlId(ui), IDC_COMBO_LANGUAGE);
        for (const int index : {1, 2, 3}) {
            ASSERT_TRUE(PressKey(ui, Key::Down));
            // The result of the wait is dropped on purpose: the next line checks the same
            // condition and prints the position that was reached.
            WaitFor([&] { return ComboSelection(main, IDC_COMBO_LANGUAGE) == index; });
            EXPECT_EQ(ComboSelection(main, IDC_COMBO_LANGUAGE), index);
            ExpectCaptionsIn(main, kLangOffsets[static_cast<std::size_t>(index)]);
        }
        ClickButton(main, cmd::Cancel);
    });
    // Three presses from index 0 end at index 3, whose offset is 3000.
    EXPECT_EQ(dialog.m_nLangOffset, 3000);
}

TEST_F(MainDialogTest, SystemMenuItemOpensTheEnglishAboutBoxOverADisabledMainWindow) {
    // Opened in German, so the English menu item and About texts expected below cannot come from
    // the window's own language.
    Run(2000, [](unsigned ui, WindowHandle main) {
        const std::vector<std::wstring> items = SystemMenuItems(main);
        // Guards the index below: with fewer than two items, the unsigned size() - 2 would wrap
        // around.
        ASSERT_GE(items.size(), 2u);
        // The separator before the About item is reported as an empty text.
        EXPECT_EQ(items[items.size() - 2], L"");
        EXPECT_EQ(items.back(), LoadLangString(0, kAboutItemText));
        EXPECT_EQ(items.back(), L"&About System Update for Tavrio...");
        // The first pass closes the box with OK, the second with Escape; the second also shows
        // that the box opens again after it was closed.
        for (const bool closeWithEscape : {false, true}) {
            ASSERT_TRUE(ChooseSystemMenuItem(main, IDM_ABOUTBOX));
            WindowHandle about = ExpectDialog(ui, main);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(WindowText(about), L"About System Update for Tavrio");
            ExpectCentredOn(WindowRect(about), WindowRect(main));
            const std::vector<std::wstring> texts = ControlTexts(about);
            EXPECT_NE(
                std::find(texts.begin(), texts.end(), L"System Update for Tavrio, Version 1.10"),
                texts.end());
            EXPECT_FALSE(IsEnabled(main));
            if (closeWithEscape)
                EXPECT_TRUE(PressKey(ui, Key::Escape));
            else
                ClickButton(about, cmd::Ok);
            // The main window is disabled while the box is open, so its state and focus are
            // checked only after the box has gone.
            EXPECT_TRUE(WaitUntilGone(about));
            EXPECT_TRUE(IsEnabled(main));
            EXPECT_EQ(WindowText(main), LoadLangString(2000, kTitleText))
                << "the main window stays German";
            // The focus may come back a little after the box has gone, so it is polled before the
            // check that reports it.
            WaitFor([&] { return FocusedControlId(ui) == IDC_COMBO_LANGUAGE; });
            EXPECT_EQ(FocusedControlId(ui), IDC_COMBO_LANGUAGE)
                << "the keyboard focus is back where it was";
        }
        ClickButton(main, cmd::Cancel);
    });
}

TEST_F(MainDialogTest, AboutBoxOpensInsideTheWorkAreaWithTheMainWindowAtAnEdge) {
    Run(0, [](unsigned ui, WindowHandle main) {
        for (const EdgePlace& place : EdgePlaces(main)) {
            SCOPED_TRACE(place.what);
            // A box simply centred on the main window would stick out here. At the bottom right
            // corner a window 400 wide starts 100 before the work area's right edge, so its centre
            // lies 100 beyond it.
            MoveWindowTo(main, place.x, place.y);
            PostSysCommand(main, IDM_ABOUTBOX);
            WindowHandle about = ExpectDialog(ui, main);
            ASSERT_NE(about, nullptr);
            ExpectInsideWorkArea(about);
            ClickButton(about, cmd::Ok);
            EXPECT_TRUE(WaitUntilGone(about));
        }
        ClickButton(main, cmd::Cancel);
    });
}

TEST_F(MainDialogTest, EnterEndsWithOkAndTakesTheStepTextsTheOtherWaysCancel) {
    for (const CloseWay way :
         {CloseWay::ExitButton, CloseWay::EscapeKey, CloseWay::CloseBox, CloseWay::EnterKey}) {
        // A new dialog for each way keeps the texts that one way stores out of the next one's
        // checks.
        C542UpdateToolDlg opened;
        const std::intptr_t result = RunMainWindow(
            opened, 1000, [&](unsigned ui, WindowHandle main) { Close(ui, main, way); });
        // Only Enter ends with Ok. The step texts reach the members on that way alone; after the
        // other three they are still empty.
        const bool ok = way == CloseWay::EnterKey;
        EXPECT_EQ(result, ok ? cmd::Ok : cmd::Cancel) << NameOf(way);
        EXPECT_EQ(opened.m_strStep1, ok ? LoadLangString(1000, kStep1Text) : L"") << NameOf(way);
        EXPECT_EQ(opened.m_strStep6, ok ? LoadLangString(1000, kStep6Text) : L"") << NameOf(way);
    }
}

TEST_F(MainDialogTest, CarriesTheProgramIconAlsoForDraggingWhenMinimised) {
    Run(0, [](unsigned, WindowHandle main) {
        const IconHandle icon = LoadIconResource(IDR_MAINFRAME);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(ShowsIcon(main, icon, true));
        EXPECT_TRUE(ShowsIcon(main, icon, false));
        // Compares handles, so it relies on the load above giving the same handle that the window
        // holds.
        EXPECT_EQ(QueryDragIcon(main), icon);
        ClickButton(main, cmd::Cancel);
    });
}
