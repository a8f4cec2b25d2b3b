#pragma once
// The record format of the update manifest verup.inf and the rule its names
// follow, for the reader (update/) and the writer (tools/) alike. Header
// only, so that the build's own copy of the writer needs nothing else.
//
// A record: its size in bytes and its tag, both 32-bit little-endian; the
// tag's high 16 bits are the model code and its low byte the record's kind.
// A name record passes over 8 more bytes, then holds the name in the
// Windows-1252 code page, ended by a zero byte.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace manifest_format {

constexpr std::uint32_t kModelCode = 0x0542;
constexpr std::uint32_t kHeaderBytes = 8;
constexpr std::uint32_t kNameFieldOffset = 16;
constexpr std::uint32_t kNameBufferBytes = 256;  // the reader's buffer: a name and its end zero
constexpr std::uint8_t kNameRecordKind = 0x20;   // the kind the writer gives its name records
// The program's file list has one slot per name and slot 0 for the manifest.
constexpr std::size_t kMostNames = 49;

// The manifest's own name. Its copy on the stick is the update's commit
// mark, so no listed file may have that name in any case (FAT and Windows
// match names without case).
constexpr wchar_t kManifestName[] = L"verup.inf";

// Names are joined to the update folder and the destination root as they
// stand, so one that is absolute, names a drive or device, or climbs out with
// ".." would reach files outside both; one that Windows opens as a device
// (CON, NUL, COM1.TXT ...) would make the copy open the device, and a serial
// port blocks for ever. Windows drops a dot or space that ends a part of a
// path, so such a name would be read from one file and created as another;
// a FAT stick takes no control character nor any of * ? " < > | in a name, so
// its create would fail only after the earlier update's mark is gone; and a
// listed manifest would put the commit mark on the stick before the
// update is whole. The first such fault of a name.
enum class NameFault {
    None,
    Absolute,
    Colon,
    NotOnStick,
    ParentSegment,
    Device,
    TrailingDotOrSpace,
    Manifest
};

template <class Char>
constexpr bool IsSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

template <class Char>
constexpr Char UpperAscii(Char c) {
    return c >= Char('a') && c <= Char('z') ? Char(c - Char('a') + Char('A')) : c;
}

// True when text begins with word (upper-case ASCII), in any case.
template <class Char>
constexpr bool BeginsAs(std::basic_string_view<Char> text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (UpperAscii(text[i]) != Char(word[i])) return false;
    return true;
}

// True when the name is the manifest's own in any case.
template <class Char>
constexpr bool IsManifestName(std::basic_string_view<Char> name) {
    const std::wstring_view manifest = kManifestName;
    if (name.size() != manifest.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (UpperAscii(name[i]) != Char(UpperAscii(manifest[i]))) return false;
    return true;
}

// True when the segment names a device: its text before the first dot, with
// trailing spaces dropped, is in any case CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9, COM or LPT with superscript 1, 2 or 3, CONIN$ or CONOUT$. The
// superscripts have the same numbers in Windows-1252 and in UTF-16/32.
template <class Char>
constexpr bool NamesDevice(std::basic_string_view<Char> segment) {
    std::size_t length = segment.find(Char('.'));
    if (length == segment.npos) length = segment.size();
    while (length > 0 && segment[length - 1] == Char(' ')) --length;
    const std::basic_string_view<Char> stem = segment.substr(0, length);
    constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kDevices)
        if (stem.size() == device.size() && BeginsAs(stem, device)) return true;
    if (stem.size() != 4 || !(BeginsAs(stem, "COM") || BeginsAs(stem, "LPT"))) return false;
    const Char unit = stem[3];
    return (unit >= Char('0') && unit <= Char('9')) || unit == static_cast<Char>(0xB9) ||
           unit == static_cast<Char>(0xB2) || unit == static_cast<Char>(0xB3);
}

// A letter of a name as a FAT stick compares it, which tells no letter case
// apart, and '/' as '\\': the capital of ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters (every cased letter of the code pages names are
// read in), any other code point as it is.
constexpr char32_t FoldedForStick(char32_t c) {
    if (c == U'/') return U'\\';
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
    if (c == 0x3C2) return 0x3A3;  // the final sigma
    if ((c >= 0x3B1 && c <= 0x3CB) || (c >= 0x430 && c <= 0x44F)) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c == 0x491) return 0x490;
    return c;
}

// True when a FAT stick takes the two names for one file.
template <class Char>
constexpr bool SameNameOnStick(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldedForStick(static_cast<char32_t>(a[i])) !=
            FoldedForStick(static_cast<char32_t>(b[i])))
            return false;
    return true;
}

// True for a character that no name on a FAT stick holds (':' and the
// separators aside, which have faults of their own).
template <class Char>
constexpr bool IsNotOnStick(Char c) {
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return code < 0x20 || (code < 0x80 && std::string_view("*?\"<>|").find(
                                              static_cast<char>(code)) != std::string_view::npos);
}

template <class Char>
constexpr NameFault FaultOf(std::basic_string_view<Char> name) {
    if (!name.empty() && IsSeparator(name[0])) return NameFault::Absolute;
    if (name.find(Char(':')) != name.npos) return NameFault::Colon;
    for (const Char c : name)
        if (IsNotOnStick(c)) return NameFault::NotOnStick;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) continue;
        const std::basic_string_view<Char> segment = name.substr(segmentStart, i - segmentStart);
        if (segment.size() == 2 && segment[0] == Char('.') && segment[1] == Char('.'))
            return NameFault::ParentSegment;
        if (NamesDevice(segment)) return NameFault::Device;
        if (!segment.empty() && (segment.back() == Char('.') || segment.back() == Char(' ')))
            return NameFault::TrailingDotOrSpace;
        segmentStart = i + 1;
    }
    if (IsManifestName(name)) return NameFault::Manifest;
    return NameFault::None;
}

}  // namespace manifest_format
