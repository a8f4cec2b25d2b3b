// The instruction documents that the build typesets: each one, found under
// the name that the program opens, speaks the program's own words in its
// language, accented letters included.
#include "i18n/LangString.h"
#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"
#include "platform/Utf8.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The texts that the program shows, by base number.
constexpr unsigned kFirstText = kLanguageNameText;
constexpr unsigned kLastText = kTextNumberEnd - 1;

// Line breaks and spaces (the no-break space among them) fall wherever the
// typesetter puts them, and it sets the apostrophe as U+2019: compare
// without spaces and with a plain apostrophe.
std::string Normalised(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\xE2\x80\x99") == 0) {
            result += '\'';
            i += 2;
        } else if (text.compare(i, 2, "\xC2\xA0") == 0) {
            i += 1;
        } else if (text[i] != ' ' && text[i] != '\n' && text[i] != '\f' && text[i] != '\t') {
            result += text[i];
        }
    }
    return result;
}

std::string PdfText(const std::string& pdf) {
    const std::string textFile = testing::TempDir() + "instructions.txt";
    const std::string command =
        std::string(UT_PDFTOTEXT) + " -enc UTF-8 \"" + pdf + "\" \"" + textFile + "\"";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << pdf;
        return {};
    }
    return testing_support::ReadBytes(textFile);
}

TEST(InstructionDocuments, EachHoldsEveryTextOfItsLanguage) {
    for (const std::int32_t offset : kLangOffsets) {
        const std::string name =
            platform::utf8::FromWide(LoadLangString(offset, kDocumentNameText));
        const std::string text = Normalised(PdfText(std::string(UT_DOCS_DIR) + "/" + name));
        ASSERT_FALSE(text.empty()) << name;
        for (unsigned base = kFirstText; base <= kLastText; ++base) {
            // A "%s" stands for a name in the document: look for the parts around it.
            const std::string expected =
                Normalised(platform::utf8::FromWide(LoadLangString(offset, base)));
            std::size_t start = 0;
            for (std::size_t end = 0; start <= expected.size(); start = end + 2) {
                end = std::min(expected.find("%s", start), expected.size());
                const std::string part = expected.substr(start, end - start);
                EXPECT_NE(text.find(part), std::string::npos)
                    << name << " lacks text " << base + offset << ": " << part;
            }
        }
    }
}

}  // namespace
