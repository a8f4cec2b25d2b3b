/*
 * Checks the stored interface texts of five languages and the helpers that find and fill them. A
 * text's number is a language offset (0 to 4000 in steps of 1000) plus a base number, so 13008 is
 * base 10008 at offset 3000. The sweeps over the table take offsets from kLangOffsets and bases
 * from StoredBases, so a new text has to lie in its ranges to be checked and to be allowed.
 */
#include "i18n/LangString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"

namespace {

constexpr unsigned kFirstBase = 10000;
constexpr unsigned kBaseCount = 26;
constexpr wchar_t kNoBreakSpace = L'\u00A0';

// Every base number that holds a text: the numbered texts, and what the
// completed box says of the stick.
std::vector<unsigned> StoredBases() {
    std::vector<unsigned> bases;
    for (unsigned base = kFirstBase; base < kFirstBase + kBaseCount; ++base) bases.push_back(base);
    for (unsigned base = kEjectedText; base < kEjectTextEnd; ++base) bases.push_back(base);
    return bases;
}

// The six texts 10018 to 10023 hold one %s each; a new text with an argument must widen this
// range, or the placeholder test fails.
bool IsFormatText(unsigned base) { return base >= 10018 && base <= 10023; }

// Counts without overlap, as each search starts behind the last hit. The part must not be empty:
// the search would then find it at the same place forever.
std::size_t CountOf(const std::wstring& text, const std::wstring& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::wstring::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// An offset that is no language's falls back to English, and a number without a text gives an
// empty string. The sum must not wrap: 4294966397 + 1000 is 4294967397, which cut to 32 bits would
// be 101, a stored text.
TEST(LangStringTest, LooksUpByOffsetAndBase) {
    struct Case {
        std::int32_t offset;
        unsigned base;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {2000, 10013, L"Abnehmbarer Datentr\u00E4ger"},
        {1500, 10013, L"Removable Disk"},   // not an offset: English
        {-1000, 10013, L"Removable Disk"},  // not an offset: English
        {INT32_MAX, 10013, L"Removable Disk"},
        {0, 10026, L""},
        {4000, 10030, L""},
        {0, 101, L"&About System Update for Tavrio..."},
        {1000, 101, L""},  // 1101 holds no text
        {0, 0, L""},
        {0, UINT_MAX, L""},
        {1000, UINT_MAX - 898, L""},  // would wrap round to 101 in 32 bits
        {4000, 10022, L"Er is niet genoeg vrij geheugen op de disk voor %s."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadLangString(c.offset, c.base), c.expected) << c.offset << " + " << c.base;
    }
}

// Offset 0 lets the whole number go in as the base. 12013, say, is stored because 10000 + 12013 %
// 1000 is 10013, which StoredBases lists; 12026 is not, as 10026 holds no text.
TEST(LangStringTest, OnlyTheStoredNumbersHoldTexts) {
    for (unsigned number = 0; number < 20000; ++number) {
        const std::vector<unsigned> bases = StoredBases();
        // The count must be exactly one: if the two ranges of StoredBases came to overlap, a
        // shared base would count twice and be taken as not stored. 101 stands outside the scheme
        // and has no copies at the other offsets.
        const bool stored = number == 101 || (number >= kFirstBase && number < 15000 &&
                                              std::count(bases.begin(), bases.end(),
                                                         kFirstBase + number % 1000) == 1);
        EXPECT_EQ(!LoadLangString(0, number).empty(), stored) << number;
    }
}

TEST(LangStringTest, LanguagesAreListedInTableOrder) {
    const wchar_t* const names[] = {L"English", L"Fran\u00E7aise", L"Deutsch", L"Espa\u00F1ol",
                                    L"Nederlands"};
    const wchar_t* const documents[] = {L"Tavrio_EN.pdf", L"Tavrio_FR.pdf", L"Tavrio_GE.pdf",
                                        L"Tavrio_ES.pdf", L"Tavrio_NL.pdf"};
    // Both arrays are indexed up to kLangCount, so a sixth language needs an entry in each.
    for (std::size_t i = 0; i < kLangCount; ++i) {
        EXPECT_EQ(LoadLangString(kLangOffsets[i], 10000), names[i]);
        EXPECT_EQ(LoadLangString(kLangOffsets[i], 10012), documents[i]);
    }
}

TEST(LangStringTest, TextsUseLatin1AndLineFeedsOnlyInTheNotReadyTexts) {
    for (const auto offset : kLangOffsets) {
        for (const unsigned base : StoredBases()) {
            const std::wstring text = LoadLangString(offset, base);
            // The Dutch text, 14018, is one line; the other languages break theirs once.
            const bool twoLines = base == 10018 && offset != 4000;
            EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), twoLines ? 1 : 0)
                << offset + base;
            for (const wchar_t c : text) {
                EXPECT_TRUE(c == L'\n' || (c >= 0x20 && c <= 0xFF))
                    << offset + base << ": U+" << std::hex << unsigned(c);
            }
        }
    }
}

TEST(LangStringTest, NoBreakSpacesStandWhereALineMustNotBreak) {
    struct Case {
        unsigned number;
        std::size_t count;
        const wchar_t* around;  // the no-break spaces, with the words they join
    };
    const Case cases[] = {
        {11001, 2, L"syst\u00E8me\u00A0pour\u00A0Tavrio"},
        {13008, 3, L"su\u00A0Tavrio\u00A0en\u00A0modo"},
    };
    for (const auto& c : cases) {
        // The full number goes in as the base with offset 0: 11001 is text 10001 in French.
        const std::wstring text = LoadLangString(0, c.number);
        EXPECT_EQ(CountOf(text, std::wstring(1, kNoBreakSpace)), c.count) << c.number;
        EXPECT_NE(text.find(c.around), std::wstring::npos) << c.number;
    }
    for (const unsigned englishOrDutch : {0u, 4000u}) {
        for (const unsigned base : StoredBases()) {
            EXPECT_EQ(LoadLangString(englishOrDutch, base).find(kNoBreakSpace), std::wstring::npos)
                << base;
        }
    }
}

TEST(LangStringTest, LanguageLabelsEndInASpace) {
    for (const auto offset : kLangOffsets) {
        const std::wstring label = LoadLangString(offset, 10002);
        // Stops the test on a shorter label, for size() - 2 would wrap round and substr would
        // throw.
        ASSERT_GE(label.size(), 2u);
        EXPECT_EQ(label.substr(label.size() - 2), L": ") << offset;
    }
}

TEST(LangStringTest, ExactlyTheFileAndDriveMessagesTakeOneArgument) {
    for (const auto offset : kLangOffsets) {
        for (const unsigned base : StoredBases()) {
            const std::wstring text = LoadLangString(offset, base);
            EXPECT_EQ(CountOf(text, L"%s"), IsFormatText(base) ? 1u : 0u) << offset + base;
            EXPECT_EQ(CountOf(text, L"%"), CountOf(text, L"%s")) << offset + base;
        }
    }
}

TEST(LanguagesTest, MapsOffsetsAndIndexes) {
    for (std::size_t i = 0; i < kLangCount; ++i) {
        const std::int32_t offset = kLangOffsets[i];
        EXPECT_EQ(offset, static_cast<std::int32_t>(i) * 1000);
        EXPECT_TRUE(IsLangOffset(offset));
        EXPECT_EQ(LangOffsetOrEnglish(offset), offset);
        EXPECT_EQ(LangIndexOf(offset), i);
        EXPECT_EQ(LangOffsetAt(static_cast<int>(i)), offset);
    }
    // Unknown offsets give the index kLangCount, one past the last valid one, so a caller must
    // check it before indexing a table.
    for (const std::int32_t other : {-1000, -1, 1, 999, 1500, 5000, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(IsLangOffset(other)) << other;
        EXPECT_EQ(LangOffsetOrEnglish(other), 0) << other;
        EXPECT_EQ(LangIndexOf(other), kLangCount) << other;
    }
    // 5 is the first index past the table; the extremes would overflow an int if multiplied by
    // 1000 before the range check.
    for (const int index : {-1, 5, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(LangOffsetAt(index).has_value()) << index;
    }
}

TEST(FormatLangStringTest, PutsTheArgumentInPlaceOfTheFirstPlaceholder) {
    struct Case {
        const wchar_t* format;
        const wchar_t* argument;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"%s is not found.", L"data.bin", L"data.bin is not found."},
        {L"Failed to copy %s.", L"a.bin", L"Failed to copy a.bin."},
        {L"%s foutmelding", L"", L" foutmelding"},
        {L"no placeholder", L"x", L"no placeholder"},
        {L"100% sure %d %", L"x", L"100% sure %d %"},  // a stray % stays as it is
        {L"%s and %s", L"a", L"a and %s"},             // one argument, one place
        {L"In %s.", L"%s%d%", L"In %s%d%."},           // the argument is not scanned
        {L"", L"x", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLangString(c.format, c.argument), c.expected) << c.format;
    }
    EXPECT_EQ(FormatLangString(LoadLangString(0, 10018), L"E:\\"),
              L"E:\\ is not accessible.\nThe device is not ready.");
}

}  // namespace
