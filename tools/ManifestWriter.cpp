#include "tools/ManifestWriter.h"

#include <array>
#include <optional>

namespace verupgen {
namespace {

// Windows-1252 bytes 0x80-0x9F and the characters they stand for; zero marks
// the five bytes that stand for nothing.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> ToWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] != 0 && kHighControlRange[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; nullopt when the
// bytes are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t trailing = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; trailing > 0; --trailing) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return codePoint;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasParentSegment(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) {
            ++end;
        }
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Why the reader or the copier would not take a converted name.
std::string ProblemOf(std::string_view narrow) {
    if (narrow.empty()) {
        return "the name is empty";
    }
    if (IsSeparator(narrow.front())) {
        return "the name is absolute; it must be relative to the update folder";
    }
    for (const char c : narrow) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return "the name contains a control character";
        }
    }
    if (narrow.find(':') != std::string_view::npos) {
        return "the name contains ':'";
    }
    if (HasParentSegment(narrow)) {
        return "the name contains a '..' segment";
    }
    if (narrow.size() > kMaxNameBytes) {
        return "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    }
    return {};
}

void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

ManifestName ToManifestName(std::string_view utf8Name) {
    ManifestName result;
    for (std::size_t pos = 0; pos < utf8Name.size();) {
        const std::optional<char32_t> codePoint = DecodeUtf8(utf8Name, pos);
        if (!codePoint) {
            result.problem = "the name is not valid UTF-8";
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
    const auto size = static_cast<std::uint32_t>(kNameRecordHeaderBytes + narrowName.size() + 1);
    std::string record;
    AppendLittleEndian32(record, size);
    AppendLittleEndian32(record, (kModelCode << 16) | kNameRecordKind);
    record.append(kNameRecordHeaderBytes - 8, '\0');
    record.append(narrowName);
    record.push_back('\0');
    return record;
}

Manifest BuildManifest(const std::vector<std::string>& utf8Names) {
    Manifest manifest;
    if (utf8Names.empty()) {
        manifest.error = "no names given: a manifest without names copies nothing";
        return manifest;
    }
    if (utf8Names.size() > kMaxNames) {
        manifest.error = std::to_string(utf8Names.size()) + " names given; a manifest holds at most " +
                         std::to_string(kMaxNames);
        return manifest;
    }
    for (const std::string& utf8Name : utf8Names) {
        const ManifestName name = ToManifestName(utf8Name);
        if (!name.problem.empty()) {
            manifest.bytes.clear();
            manifest.error = "\"" + utf8Name + "\": " + name.problem;
            return manifest;
        }
        manifest.bytes += EncodeNameRecord(name.narrow);
    }
    return manifest;
}

}  // namespace verupgen
