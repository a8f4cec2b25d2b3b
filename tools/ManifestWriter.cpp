/*
 * Converts UTF-8 file names to Windows-1252 and packs them into the bytes of one manifest.
 * BuildManifest takes each name through ToManifestName, which converts it and has ProblemOf judge
 * the result, then compares it with the names before it and appends its record. Refusals travel as
 * text in the returned structs, not as exceptions, and a single one leaves the manifest without
 * bytes. EncodeNameRecord checks nothing itself, so its record is of use only for a name that
 * ToManifestName accepted.
 */
#include "tools/ManifestWriter.h"

#include <array>
#include <optional>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace verupgen {
namespace {

using manifest_format::NameFault;
namespace windows1252 = platform::windows1252;

// Searches the code page in reverse: tries byte after byte until one stands for codePoint, so
// U+20AC is found at 0x80. The counter is wider than a byte because an unsigned char would wrap
// from 0xFF to 0 and never end the loop.
std::optional<char> ToWindows1252(char32_t codePoint) {
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const auto narrow = static_cast<unsigned char>(byte);
        if (windows1252::CodePointOf(narrow) == codePoint && !windows1252::IsUndefined(narrow))
            return static_cast<char>(narrow);
    }
    return std::nullopt;
}

// Why the reader or the copier would not take a converted name.
std::string ProblemOf(std::string_view narrow) {
    if (narrow.empty()) return "the name is empty";
    const NameFault fault = manifest_format::FaultOf(narrow);
    if (fault == NameFault::Absolute)
        return "the name is absolute; it must be relative to the update folder";
    for (const char c : narrow) {
        // Without the cast, a signed char holding 0xE9 would be negative, and an accented letter
        // would count as a control character.
        if (static_cast<unsigned char>(c) < 0x20) return "the name contains a control character";
    }
    if (fault == NameFault::Colon) return "the name contains ':'";
    if (fault == NameFault::NotOnStick)
        return "the name contains one of * ? \" < > |, which no FAT stick holds in a name";
    if (fault == NameFault::ParentSegment) return "the name contains a '..' segment";
    if (fault == NameFault::Device) {
        return "the name names a Windows device (such as CON, NUL, AUX, COM1 or LPT1, with any "
               "extension)";
    }
    if (fault == NameFault::TrailingDotOrSpace) {
        return "the name or one of its folders ends in a dot or a space, which Windows drops: "
               "the file would be read under another name than it is written";
    }
    if (fault == NameFault::Manifest) {
        return "the name is the manifest's own (verup.inf, in any case); the program copies the "
               "manifest itself, and last";
    }
    // The limit is one less than the name buffer, which leaves room for the end zero; a name of
    // exactly kMaxNameBytes passes.
    if (narrow.size() > kMaxNameBytes)
        return "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    return {};
}

// Lowest byte first, whatever the byte order of the build machine: 0x12345678 becomes 78 56 34 12.
void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

ManifestName ToManifestName(std::string_view utf8Name, NameCharacters characters) {
    ManifestName result;
    for (std::size_t pos = 0; pos < utf8Name.size();) {
        // Decode moves pos past the character it read; the loop has no step of its own.
        const std::optional<char32_t> codePoint = platform::utf8::Decode(utf8Name, pos);
        if (!codePoint) {
            result.problem = "the name is not valid UTF-8";
            return result;
        }
        // This also stops 0x7F, while characters below 0x20 go on to ProblemOf, which names them
        // as control characters.
        if (characters == NameCharacters::PrintableAscii && *codePoint > 0x7E) {
            result.problem =
                "the name has a character outside printable ASCII, which reads differently on PCs "
                "of other languages; --cp1252 writes it in Windows-1252";
            return result;
        }
        const std::optional<char> narrow = ToWindows1252(*codePoint);
        if (!narrow) {
            result.problem = "the name has a character that Windows-1252 cannot represent";
            return result;
        }
        result.narrow.push_back(*narrow);
    }
    result.problem = ProblemOf(result.narrow);
    return result;
}

std::string EncodeNameRecord(std::string_view narrowName) {
    using namespace manifest_format;
    // The size counts the whole record: for a name of 5 bytes 4 + 4 + 8 + 5 + 1 = 22.
    const auto size = static_cast<std::uint32_t>(kNameFieldOffset + narrowName.size() + 1);
    std::string record;
    AppendLittleEndian32(record, size);
    AppendLittleEndian32(record, (kModelCode << 16) | kNameRecordKind);
    record.append(kNameFieldOffset - kHeaderBytes, '\0');
    record.append(narrowName);
    record.push_back('\0');
    return record;
}

Manifest BuildManifest(const std::vector<std::string>& utf8Names, NameCharacters characters) {
    Manifest manifest;
    if (utf8Names.empty()) {
        manifest.error = "no names given: a manifest without names copies nothing";
        return manifest;
    }
    if (utf8Names.size() > kMaxNames) {
        manifest.error = std::to_string(utf8Names.size()) +
                         " names given; a manifest holds at most " + std::to_string(kMaxNames);
        return manifest;
    }
    std::vector<std::u32string> stickNames;  // the names taken so far, as code points
    for (std::size_t i = 0; i < utf8Names.size(); ++i) {
        const ManifestName name = ToManifestName(utf8Names[i], characters);
        std::string problem = name.problem;
        std::u32string stickName;
        for (const char c : name.narrow)
            stickName.push_back(windows1252::CodePointOf(static_cast<unsigned char>(c)));
        // The loop stops at the first match and is skipped for a name that already has a problem,
        // so each name gets one reason at most.
        for (std::size_t earlier = 0; problem.empty() && earlier < i; ++earlier) {
            if (manifest_format::SameNameOnStick<char32_t>(stickNames[earlier], stickName))
                problem = "the same name as \"" + utf8Names[earlier] +
                          "\" on a FAT stick, which tells no letter case apart";
        }
        // Refused names are added too, so that an index means the same name here and in utf8Names.
        stickNames.push_back(std::move(stickName));
        if (!problem.empty()) {
            if (!manifest.error.empty()) manifest.error += "\n";
            manifest.error += "\"" + utf8Names[i] + "\": " + problem;
        }
        manifest.bytes += EncodeNameRecord(name.narrow);
    }
    // Records of refused names were appended as well; clearing them all keeps a partial manifest
    // from being written.
    if (!manifest.error.empty()) manifest.bytes.clear();
    return manifest;
}

}  // namespace verupgen
