// Writes the fuzzer's seed corpus: valid manifests of the kinds the reader
// takes, into the folder given on the command line.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/ManifestWriter.h"

namespace {

// Builds a list of byte strings in memory and writes each to its own numbered file in the folder.
// Some seeds come from BuildManifest; others are joined from Record and NameRecord, which allow
// any mix of tags and sizes. The program returns 2 for wrong arguments and 1 at the first write
// that fails, leaving earlier files in place.
std::string Record(std::uint32_t size, std::uint16_t tagLow, const std::string& body) {
    std::string record;
    const std::uint32_t tag = manifest_format::kModelCode << 16 | tagLow;
    // Size and tag are written low byte first on any machine: 24 becomes 18 00 00 00.
    for (std::uint32_t value : {size, tag})
        for (int shift = 0; shift < 32; shift += 8)
            record += static_cast<char>(value >> shift & 0xFF);
    // The size is not checked against the body. Callers count the 8 header bytes themselves: 8 + 4
    // = 12 for "abcd".
    return record + body;
}

std::string NameRecord(std::uint16_t tagLow, const std::string& name) {
    // 16 is the 8-byte header plus the 8 zero bytes before the name, and 1 is the closing null:
    // "a.bin" gives 16 + 5 + 1 = 22.
    return Record(static_cast<std::uint32_t>(16 + name.size() + 1), tagLow,
                  std::string(8, '\0') + name + '\0');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    std::vector<std::string> seeds = {
        "",
        verupgen::BuildManifest({"TAVRIO.BIN"}).bytes,
        verupgen::BuildManifest({"TAVRIO.BIN", "FONTS.DAT", "MENU.DAT", "VERSION.TXT"}).bytes,
        verupgen::BuildManifest({"sub\\file.bin", "caf\xC3\xA9.dat"},
                                verupgen::NameCharacters::Windows1252)
            .bytes,
        Record(24, 0x0010, std::string(16, '\x11')) + NameRecord(0x3720, "a.bin") +
            Record(8, 0x1250, "") + NameRecord(0x8050, "b.bin") + NameRecord(0x0FFF, "c.bin") +
            Record(12, 0x0070, "abcd"),
        NameRecord(0x0030, "") + NameRecord(0x0040, std::string(255, 'n')) +
            NameRecord(0x0060, "d.bin"),
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Binary mode keeps Windows from turning a 0x0A byte into two bytes.
        std::ofstream out(folder / ("seed-" + std::to_string(i) + ".inf"),
                          std::ios::binary | std::ios::trunc);
        out << seeds[i];
        if (!out) return 1;
    }
    return 0;
}
