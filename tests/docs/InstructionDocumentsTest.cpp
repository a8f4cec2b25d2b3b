// The instruction documents that the build typesets, the Linux program's and
// the Windows program's: each one, found under the name that the program
// opens, speaks the program's own words in its language, accented letters
// included, and tells how its own system's program is started, what its
// drive list shows and where it keeps the language.
#include "i18n/LangString.h"
#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The texts that the program shows, by base number: the numbered ones, and
// what the completed box says of the stick.
std::vector<unsigned> ShownTexts() {
    std::vector<unsigned> bases;
    for (unsigned base = kLanguageNameText; base < kTextNumberEnd; ++base) bases.push_back(base);
    for (unsigned base = kEjectedText; base < kEjectTextEnd; ++base) bases.push_back(base);
    return bases;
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
    const std::string command = std::string(UT_PDFTOTEXT) + " -enc UTF-8 \"" + pdf + "\" -";
    std::string text;
    if (FILE* output = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
            text.append(buffer, got);
        if (::pclose(output) == 0) return text;
    }
    ADD_FAILURE() << "pdftotext cannot read " << pdf;
    return {};
}

std::string Utf8(const std::wstring& text) { return platform::utf8::FromWide(text); }

// The document of the language in folder, under the name the program opens,
// normalised.
std::string DocumentText(const std::string& folder, std::int32_t offset) {
    const std::string name = Utf8(LoadLangString(offset, kDocumentNameText));
    return Normalised(PdfText(folder + "/" + name));
}

struct DocumentSet {
    const char* system;
    const char* folder;
};

std::ostream& operator<<(std::ostream& out, const DocumentSet& set) { return out << set.system; }

class InstructionDocuments : public testing::TestWithParam<DocumentSet> {};

TEST_P(InstructionDocuments, EachHoldsEveryTextOfItsLanguage) {
    for (const std::int32_t offset : kLangOffsets) {
        const std::string text = DocumentText(GetParam().folder, offset);
        ASSERT_FALSE(text.empty()) << offset;
        for (const unsigned base : ShownTexts()) {
            // A "%s" stands for a name in the document: look for the parts around it.
            const std::string expected = Normalised(Utf8(LoadLangString(offset, base)));
            std::size_t start = 0;
            for (std::size_t end = 0; start <= expected.size(); start = end + 2) {
                end = std::min(expected.find("%s", start), expected.size());
                const std::string part = expected.substr(start, end - start);
                EXPECT_NE(text.find(part), std::string::npos)
                    << offset << " lacks text " << base + offset << ": " << part;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, InstructionDocuments,
                         testing::Values(DocumentSet{"Linux", UT_LINUX_DOCS_DIR},
                                         DocumentSet{"Windows", UT_WINDOWS_DOCS_DIR}),
                         [](const auto& info) { return std::string(info.param.system); });

// What a document says of its own system, and the words of the other that it
// must not use.
struct SystemWords {
    const char* folder;
    const wchar_t* root;   // of the drive the examples show
    const char* start[5];  // how the program is started, by language
    std::vector<std::string> own;
    std::vector<std::string> foreign;
};

void ExpectSystemWords(const SystemWords& words) {
    for (std::size_t language = 0; language < std::size(kLangOffsets); ++language) {
        const std::int32_t offset = kLangOffsets[language];
        const std::string text = DocumentText(words.folder, offset);
        std::vector<std::string> own = words.own;
        own.push_back(words.start[language]);
        own.push_back(
            Utf8(words.root + (L" (" + LoadLangString(offset, kRemovableDiskText) + L")")));
        own.push_back(Utf8(FormatLangString(LoadLangString(offset, kNotReadyText), words.root)));
        for (const std::string& phrase : own)
            EXPECT_NE(text.find(Normalised(phrase)), std::string::npos)
                << offset << " lacks \"" << phrase << "\"";
        for (const std::string& phrase : words.foreign)
            EXPECT_EQ(text.find(Normalised(phrase)), std::string::npos)
                << offset << " speaks of \"" << phrase << "\"";
    }
}

TEST(InstructionDocumentsForLinux, SayHowTheProgramStartsWhatItListsAndWhereItKeepsTheLanguage) {
    ExpectSystemWords(
        {UT_LINUX_DOCS_DIR,
         L"/media/anna/STICK/",
         {"applications menu", "menu des applications", "Anwendungsmen\u00FC",
          "men\u00FA de aplicaciones", "programmamenu"},
         {"Linux", "542UpdateTool.ini", "$XDG_CONFIG_HOME/542UpdateTool/", "/opt/542UpdateTool"},
         {"Windows", "542UpdateTool.exe", "E:\\"}});
}

TEST(InstructionDocumentsForWindows, KeepTheirWindowsText) {
    ExpectSystemWords({UT_WINDOWS_DOCS_DIR,
                       L"E:\\",
                       {"double-click 542UpdateTool.exe", "double-cliquez sur 542UpdateTool.exe",
                        "doppelklicken Sie auf 542UpdateTool.exe",
                        "haga doble clic en 542UpdateTool.exe", "dubbelklik op 542UpdateTool.exe"},
                       {"Windows Vista", "542UpdateTool.ini"},
                       {"Linux", "/media/", "XDG_CONFIG_HOME", "/opt/"}});
}

}  // namespace
