/*
 * Pins down how file names given in UTF-8 become the bytes of a manifest, and which names are
 * turned away. ToManifestName checks one name and yields its narrow bytes or a problem text,
 * EncodeNameRecord frames one name as a record, and BuildManifest joins the records of a list or
 * returns an error with empty bytes. The first test fixes the record layout byte by byte, and the
 * later ones lean on it by comparing manifests with EncodeNameRecord's output. The tests share no
 * state, so their order does not matter.
 */
#include "tools/ManifestWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using verupgen::BuildManifest;
using verupgen::EncodeNameRecord;
using verupgen::ToManifestName;
// Has to be asked for: without this argument ToManifestName refuses characters outside printable
// ASCII.
constexpr auto kWindows1252 = verupgen::NameCharacters::Windows1252;

TEST(ManifestWriter, NameRecordHasSizeTagZeroBytesNameAndEndZero) {
    const std::string record = EncodeNameRecord("MENU.DAT");
    // The numbers are little-endian, so size 25 is 19 00 00 00 and model 0x0542 is 42 05. The
    // length is passed explicitly because the text holds zero bytes, at the first of which a plain
    // C string would end.
    const std::string expected(
        "\x19\x00\x00\x00"  // 16 + 8 + 1 bytes
        "\x20\x00\x42\x05"  // kind 0x20, model 0x0542
        "\x00\x00\x00\x00\x00\x00\x00\x00"
        "MENU.DAT\x00",
        25);
    EXPECT_EQ(record, expected);
}

TEST(ManifestWriter, ManifestIsTheRecordsInNameOrder) {
    const verupgen::Manifest manifest = BuildManifest({"A.BIN", "sub\\B.DAT"});
    ASSERT_EQ(manifest.error, "");
    // The manifest is the bare records end to end, with no header, count or trailer, and the
    // backslash of a subfolder stays as given.
    EXPECT_EQ(manifest.bytes, EncodeNameRecord("A.BIN") + EncodeNameRecord("sub\\B.DAT"));
}

TEST(ManifestWriter, Utf8NamesAreWrittenInWindows1252) {
    struct Case {
        const char* utf8;
        std::string narrow;
    };
    // The literals around the no-break space are split before the "1" because a hex escape
    // swallows all hex digits after it: "\xA01" would be read as one escape too large for a char.
    const Case cases[] = {
        {"plain.bin", "plain.bin"},
        {"Men\xC3\xBC.dat", "Men\xFC.dat"},          // ü
        {"\xC3\x89t\xC3\xA9.txt", "\xC9t\xE9.txt"},  // É, é
        {"Espa\xC3\xB1ol\xC2\xA0"
         "1",
         "Espa\xF1ol\xA0"
         "1"},                                 // ñ, no-break space
        {"\xE2\x82\xAC.dat", "\x80.dat"},      // €
        {"\xC5\xB8\xE2\x84\xA2", "\x9F\x99"},  // Ÿ, ™
    };
    for (const Case& c : cases) {
        const verupgen::ManifestName name = ToManifestName(c.utf8, kWindows1252);
        EXPECT_EQ(name.problem, "") << c.utf8;
        EXPECT_EQ(name.narrow, c.narrow) << c.utf8;
        // Skips plain.bin, whose bytes are the same in both encodings and which the default
        // character set takes as well.
        if (c.narrow != c.utf8) {
            EXPECT_NE(ToManifestName(c.utf8).problem.find("outside printable ASCII"),
                      std::string::npos)
                << c.utf8 << ": only asked for, since it reads differently on other PCs";
        }
    }
}

TEST(ManifestWriter, RefusesNamesTheProgramCannotTake) {
    struct Case {
        // A std::string rather than a C string, so that a name can carry a zero byte inside, as
        // the ten bytes of "nul\0inside" do.
        std::string utf8;
        const char* problem;
    };
    // Each problem is a fragment that the full message must contain. The accented long name is 128
    // + 1 + 127 = 256 characters, one too many even though é shrinks to a single byte in
    // Windows-1252.
    const Case cases[] = {
        {"", "empty"},
        {"\\TAVRIO.BIN", "absolute"},
        {"/TAVRIO.BIN", "absolute"},
        {"E:TAVRIO.BIN", "':'"},
        {"data:stream", "':'"},
        {"..", "'..'"},
        {"..\\TAVRIO.BIN", "'..'"},
        {"sub/../TAVRIO.BIN", "'..'"},
        {"sub\\..", "'..'"},
        {std::string(256, 'x'), "longer than 255"},
        {std::string(128, 'x') + std::string("\xC3\xA9", 2) + std::string(127, 'x'),
         "longer than 255"},
        {"line\nbreak", "control character"},
        {std::string("nul\0inside", 10), "control character"},
        {"\xC5\x91.dat", "Windows-1252"},      // ő
        {"\xE6\x97\xA5.dat", "Windows-1252"},  // CJK
        {"\xF0\x9F\x98\x80", "Windows-1252"},  // outside the BMP
        {"\xC2\x81", "Windows-1252"},          // U+0081: no 1252 byte stands for it
        {"\xFF.dat", "UTF-8"},
        {"\xC3", "UTF-8"},          // cut short
        {"\xC0\xAE", "UTF-8"},      // overlong '.'
        {"\xED\xA0\x80", "UTF-8"},  // a surrogate
        {"COM1.TXT", "Windows device"},
        {"sub\\nul", "Windows device"},
        {"a.bin.", "ends in a dot or a space"},
        {"b.bin ", "ends in a dot or a space"},
        {"sub./b.bin", "ends in a dot or a space"},
        {"verup.inf", "the manifest's own"},
        {"VERUP.INF", "the manifest's own"},
    };
    for (const Case& c : cases) {
        const verupgen::ManifestName name = ToManifestName(c.utf8, kWindows1252);
        EXPECT_NE(name.problem.find(c.problem), std::string::npos)
            << c.utf8 << ": " << name.problem;
    }
}

TEST(ManifestWriter, AcceptsTheLongestNameAndNamesThatOnlyLookOdd) {
    // Near-misses of the refusals: 255 is the last length allowed, two dots are refused as a whole
    // path segment but not within one, and verup.inf is reserved at the top but not in a
    // subfolder.
    for (const std::string& utf8 :
         {std::string(255, 'x'), std::string("a..b"), std::string("...x"),
          std::string("sub\\file.bin"), std::string("sub/verup.inf"), std::string(".hidden")}) {
        EXPECT_EQ(ToManifestName(utf8).problem, "") << utf8;
    }
    const std::string accented = [] {
        std::string text;
        for (int i = 0; i < 255; ++i) text += "\xC3\xA9";
        return text;
    }();
    // These 255 letters are 510 bytes of UTF-8, so the length limit must count the narrow bytes,
    // not the UTF-8 ones.
    EXPECT_EQ(ToManifestName(accented, kWindows1252).narrow, std::string(255, '\xE9'));
    EXPECT_NE(ToManifestName("DEL\x7F").problem, "") << "DEL is not printable";
}

TEST(ManifestWriter, HoldsFortyNineNamesAtMostAndAtLeastOne) {
    std::vector<std::string> fortyNine;
    for (int i = 0; i < 49; ++i) fortyNine.push_back("F" + std::to_string(i) + ".BIN");
    EXPECT_EQ(BuildManifest(fortyNine).error, "");
    std::string records;
    for (const std::string& name : fortyNine) records += EncodeNameRecord(name);
    EXPECT_EQ(BuildManifest(fortyNine).bytes, records);

    // The count is what the error must mention here, although the fifty equal names would also be
    // refused as twins.
    const std::vector<std::string> fifty(50, "A.BIN");
    EXPECT_NE(BuildManifest(fifty).error.find("at most 49"), std::string::npos);
    EXPECT_EQ(BuildManifest(fifty).bytes, "");
    EXPECT_NE(BuildManifest({}).error.find("no names"), std::string::npos);
}

TEST(ManifestWriter, OneRefusedNameRefusesTheManifestAndIsQuoted) {
    const verupgen::Manifest manifest = BuildManifest({"A.BIN", "C:\\B.BIN", "D.BIN"});
    EXPECT_EQ(manifest.bytes, "");
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the message begins with the quoted name.
    EXPECT_EQ(manifest.error.rfind("\"C:\\B.BIN\": ", 0), 0u) << manifest.error;
}

// A FAT stick tells no letter case apart: names the same in any case, in
// ASCII and beyond it, would be one file there. Every refusal of the list is
// told, one line each, the later twin naming the earlier.
TEST(ManifestWriter, NamesOneFileOnAStickAreRefusedEveryOneAtOnce) {
    // The sub pair differs in its separator as well as its case, so slash and backslash count as
    // the same. The last two names are no twins: an accent, unlike case, keeps é.txt and e.txt
    // apart.
    const verupgen::Manifest manifest = BuildManifest(
        {"TAVRIO.BIN", "NUL", "tavrio.bin", "sub\\Men\xC3\xBC.dat", "SUB/MEN\xC3\x9C.DAT", "A.BIN",
         "A.BIN", "\xC5\xA1.txt", "\xC5\xA0.TXT", "\xC3\xA9.txt", "e.txt"},
        verupgen::NameCharacters::Windows1252);
    EXPECT_EQ(manifest.bytes, "");
    // Starts with the quote that closes the earlier twin's name, which the lines below leave open.
    const char* twin = "\" on a FAT stick, which tells no letter case apart";
    // Refusals come in list order, joined by line breaks with none after the last. Names are
    // quoted as they were given, in UTF-8 and with their own separators, not in their converted
    // form.
    EXPECT_EQ(manifest.error,
              "\"NUL\": " + ToManifestName("NUL").problem + "\n" +
                  "\"tavrio.bin\": the same name as \"TAVRIO.BIN" + twin + "\n" +
                  "\"SUB/MEN\xC3\x9C.DAT\": the same name as \"sub\\Men\xC3\xBC.dat" + twin + "\n" +
                  "\"A.BIN\": the same name as \"A.BIN" + twin + "\n" +
                  "\"\xC5\xA0.TXT\": the same name as \"\xC5\xA1.txt" + twin);
}

}  // namespace
