// The manifest writer against the program's manifest reader: what the writer
// accepts, the reader reads back name for name; what the writer refuses
// because the program could not take it, the reader refuses too.
#include "platform/Utf8.h"
#include "support/TestFiles.h"
#include "tools/ManifestWriter.h"
#include "update/ResultCodes.h"
#include "update/UpdateManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;
using testing_support::WriteBytes;

// UTF-8 as the wide text the program shows (the names here stay inside the
// Basic Multilingual Plane).
std::wstring WideOf(const std::string& utf8) {
    std::wstring wide;
    for (std::size_t pos = 0; pos < utf8.size();)
        wide += static_cast<wchar_t>(platform::utf8::Decode(utf8, pos).value_or(U'\uFFFD'));
    return wide;
}

std::int32_t ReadBack(const TempFolder& folder, const std::string& manifest, FileList& list) {
    WriteBytes(folder.Path() / "verup.inf", manifest);
    return ReadUpdateManifest(folder.Prefix() + kManifestName, &list);
}

TEST(WriterAndReader, ReaderGetsBackEveryNameTheWriterTakes) {
    const std::vector<std::vector<std::string>> manifests = {
        {"TAVRIO.BIN"},
        {"TAVRIO.BIN", "FONTS.DAT", "MENU.DAT", "VERSION.TXT"},
        {"Men\xC3\xBC.dat", "\xC3\x89t\xC3\xA9 \xC3\xB1.txt", "sub\\file.bin", "a..b"},
        {std::string(255, 'x')},
        [] {
            std::vector<std::string> most;
            for (std::size_t i = 0; i < verupgen::kMaxNames; ++i)
                most.push_back("F" + std::to_string(i) + ".BIN");
            return most;
        }(),
        // Near-misses of device names are plain files.
        {"COM10", "CONSOLE.DAT", "NULL", "AUXILIARY", "LPT", "COMA.BIN", "sub\\PRNX.TXT", "X.CON",
         "CON_1",
         "\xC3\xA0"
         "CON",
         "COM\xC2\xB4"},
    };
    for (const std::vector<std::string>& names : manifests) {
        const verupgen::Manifest manifest =
            verupgen::BuildManifest(names, verupgen::NameCharacters::Windows1252);
        ASSERT_EQ(manifest.error, "");
        TempFolder folder;
        FileList list;
        ASSERT_EQ(ReadBack(folder, manifest.bytes, list), static_cast<std::int32_t>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(list[i + 1], WideOf(names[i])) << names[i];
        }
    }
}

TEST(WriterAndReader, ReaderRefusesWhatTheWriterRefuses) {
    const std::vector<std::vector<std::string>> manifests = {
        {"\\TAVRIO.BIN"},
        {"/TAVRIO.BIN"},
        {"E:TAVRIO.BIN"},
        {".."},
        {"..\\up.bin"},
        {"sub/../x.bin"},
        {std::string(256, 'x')},
        std::vector<std::string>(verupgen::kMaxNames + 1, "SAME.BIN"),
        // Names Windows opens as devices, in any case, with any extension,
        // with trailing spaces or dots, in any segment.
        {"CON"},
        {"prn"},
        {"Aux.dat"},
        {"NUL.tar.gz"},
        {"COM1"},
        {"com9.txt"},
        {"LPT0"},
        {"lpt5.bin"},
        {"COM0"},
        {"COM\xC2\xB9"},
        {"LPT\xC2\xB2.txt"},
        {"com\xC2\xB3"},
        {"CONIN$"},
        {"conout$.log"},
        {"CON .txt"},
        {"NUL..."},
        {"COM1 "},
        {"sub\\COM1.TXT"},
        {"NUL\\file.bin"},
        {"a/aux/b.bin"},
        {"OK.BIN", "AUX"},
        // Characters that a FAT stick holds in no name.
        {"a*.bin"},
        {"why?.bin"},
        {"say\"so\".txt"},
        {"<in"},
        {"out>"},
        {"sub\\a|b"},
    };
    for (const std::vector<std::string>& names : manifests) {
        EXPECT_NE(verupgen::BuildManifest(names, verupgen::NameCharacters::Windows1252).error, "")
            << names.back();
        // The same records, written without the writer's checks.
        std::string records;
        for (const std::string& name : names) {
            records += verupgen::EncodeNameRecord(
                verupgen::ToManifestName(name, verupgen::NameCharacters::Windows1252).narrow);
        }
        TempFolder folder;
        FileList list;
        EXPECT_EQ(ReadBack(folder, records, list), CR_BAD_RECORD) << names.back();
    }
}

}  // namespace
