// The box the progress dialog shows for each result code, as English text.
#include "ui/CopyResultText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "i18n/LangString.h"

namespace {

TEST(CopyResultText, EachResultHasItsBox) {
    const struct {
        CopyResult result;
        const wchar_t* text;
        const wchar_t* caption;
    } cases[] = {
        {CR_NO_MEDIA, L"Please insert the USB flash drive.", L"Confirm"},
        {CR_INF_NOT_FOUND, L"%s is not found.", L"Error"},
        {CR_BAD_MODEL, L"%s command code error.", L"Error"},
        {CR_BAD_RECORD, L"%s command code error.", L"Error"},
        {CR_NO_LIST, L"There is an error in %s.", L"Error"},
        {CR_DISK_FULL, L"Disk has become full while accessing %s.", L"Error"},
        {CR_NO_FILES, L"Failed to copy %s.", L"Error"},
        {CR_SRC_OPEN, L"Failed to copy %s.", L"Error"},
        {CR_DST_OPEN, L"Failed to copy %s.", L"Error"},
        {CR_NO_BUFFER, L"Failed to copy %s.", L"Error"},
        {CR_IO_ERROR, L"Failed to copy %s.", L"Error"},
        {-50, L"Failed to copy %s.", L"Error"},  // a code the engine does not give
    };
    for (const auto& c : cases) {
        const CopyResultText box = CopyResultTextOf(c.result);
        EXPECT_EQ(LoadLangString(0, box.textBase), c.text) << c.result;
        EXPECT_EQ(LoadLangString(0, box.captionBase), c.caption) << c.result;
    }
}

TEST(CopyResultText, ACompletedCopyHasNoBox) {
    const CopyResultText box = CopyResultTextOf(CR_OK);
    EXPECT_EQ(box.textBase, 0u);
    EXPECT_EQ(box.captionBase, 0u);
}

}  // namespace

namespace {

using platform::EjectAnswer;

TEST(CopyResultText, TheCompletedBoxSaysWhatBecameOfTheStick) {
    const std::wstring advice = L" Use the system's Eject or Safely Remove before you pull it out.";
    const struct {
        EjectAnswer answer;
        std::wstring text;
    } cases[] = {
        {EjectAnswer::Ejected, L"Copying was completed.\nThe USB flash drive can now be removed."},
        {EjectAnswer::InUse,
         L"Copying was completed.\nIt could not be ejected: it is in use by "
         L"another program." +
             advice},
        {EjectAnswer::NotAllowed,
         L"Copying was completed.\nIt could not be ejected: this user may not eject it." + advice},
        {EjectAnswer::NoWay,
         L"Copying was completed.\nIt could not be ejected: this system offers "
         L"no way to eject it here." +
             advice},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompletedText(0, c.answer), c.text) << static_cast<int>(c.answer);

    // Every language tells the four apart, after its own completed text.
    for (const std::int32_t offset : {1000, 2000, 3000, 4000}) {
        std::set<std::wstring> texts;
        for (const auto& c : cases) {
            const std::wstring text = CompletedText(offset, c.answer);
            EXPECT_EQ(text.rfind(LoadLangString(offset, kCompletedText) + L"\n", 0), 0u) << offset;
            const std::wstring own = LoadLangString(offset, kEjectYourselfText);
            const bool advised = text.size() > own.size() &&
                                 text.compare(text.size() - own.size(), own.size(), own) == 0;
            EXPECT_EQ(advised, c.answer != EjectAnswer::Ejected) << offset;
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), std::size(cases)) << offset;
    }
}

// The program's own executable on the stick holds it: only the in-use answer
// says so, in place of the plain advice.
TEST(CopyResultText, AProgramRunFromTheStickIsToldToBeClosedFirst) {
    EXPECT_EQ(CompletedText(0, EjectAnswer::InUse, true),
              L"Copying was completed.\nIt could not be ejected: it is in use by another "
              L"program. The program runs from the USB flash drive itself: close the program, "
              L"then use the system's Eject or Safely Remove before you pull the drive out.");
    for (const EjectAnswer answer :
         {EjectAnswer::Ejected, EjectAnswer::NotAllowed, EjectAnswer::NoWay})
        EXPECT_EQ(CompletedText(0, answer, true), CompletedText(0, answer, false))
            << static_cast<int>(answer);
}

}  // namespace
