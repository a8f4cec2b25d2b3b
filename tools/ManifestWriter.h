#pragma once
// Writes the update manifest verup.inf: one name record per file, in the
// record format that the program's manifest reader takes. Names come in as
// UTF-8 and are stored as narrow Windows-1252 text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "update/ManifestFormat.h"

namespace verupgen {

constexpr std::size_t kMaxNames = manifest_format::kMostNames;
constexpr std::size_t kMaxNameBytes = manifest_format::kNameBufferBytes - 1;

// A name converted for the manifest, or why it cannot go into one.
struct ManifestName {
    std::string narrow;   // Windows-1252 bytes, without the end zero
    std::string problem;  // empty when the name can be written
};

// The characters a name may hold. The program decodes names with the PC's
// ANSI code page, so only printable ASCII reads the same on every PC;
// Windows-1252 reads right only where that is the ANSI code page.
enum class NameCharacters { PrintableAscii, Windows1252 };

// Checks one UTF-8 name and converts it to Windows-1252.
ManifestName ToManifestName(std::string_view utf8Name,
                            NameCharacters characters = NameCharacters::PrintableAscii);

// The name record of a converted name: record size, tag (kind 0x20, model
// 0x0542), eight zero bytes, the name and its end zero.
std::string EncodeNameRecord(std::string_view narrowName);

// The whole manifest, or every refusal, one line each, quoting the name. A
// name is refused also when a FAT stick would take it for an earlier one
// (the same in any letter case): one file there would hold both.
struct Manifest {
    std::string bytes;
    std::string error;  // empty on success
};
Manifest BuildManifest(const std::vector<std::string>& utf8Names,
                       NameCharacters characters = NameCharacters::PrintableAscii);

}  // namespace verupgen
