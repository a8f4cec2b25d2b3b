// The instruction documents that the build typesets: each one, found under
// the name that the program opens, speaks the program's own words in its
// language, accented letters included.
#include "i18n/LangString.h"
#include "i18n/Languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The texts that the program shows, by base number.
constexpr unsigned kFirstText = 10000;
constexpr unsigned kLastText = 10025;
constexpr unsigned kDocumentName = 10012;

std::string ToUtf8(const std::wstring& text) {
    std::string utf8;
    for (const wchar_t c : text) {
        const auto code = static_cast<unsigned>(c);
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else {
            // The catalogue holds Latin-1 characters only.
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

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
    const std::string command = std::string(UT_PDFTOTEXT) + " -enc UTF-8 \"" + pdf + "\" \"" + textFile + "\"";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << pdf;
        return {};
    }
    std::ifstream in(textFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(InstructionDocuments, EachHoldsEveryTextOfItsLanguage) {
    for (const std::int32_t offset : kLangOffsets) {
        const std::string name = ToUtf8(LoadLangString(offset, kDocumentName));
        const std::string text = Normalised(PdfText(std::string(UT_DOCS_DIR) + "/" + name));
        ASSERT_FALSE(text.empty()) << name;
        for (unsigned base = kFirstText; base <= kLastText; ++base) {
            // A "%s" stands for a name in the document: look for the parts around it.
            const std::string expected = Normalised(ToUtf8(LoadLangString(offset, base)));
            std::size_t start = 0;
            for (std::size_t end = 0; start <= expected.size(); start = end + 2) {
                end = std::min(expected.find("%s", start), expected.size());
                const std::string part = expected.substr(start, end - start);
                EXPECT_NE(text.find(part), std::string::npos) << name << " lacks text " << base + offset
                                                              << ": " << part;
            }
        }
    }
}

}  // namespace
