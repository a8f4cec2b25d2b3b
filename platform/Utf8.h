#pragma once
// UTF-8 and the program's wide text (UTF-16 where wchar_t has 16 bits, UTF-32
// elsewhere), written once. Header only, so that the build's own tools can
// use it without the platform library.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Appends the code point; one that no UTF-8 can hold (a surrogate, or beyond
// U+10FFFF) becomes U+FFFD.
inline void Append(std::string& out, char32_t c) {
    const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Wide text as UTF-8; a surrogate pair of UTF-16 is one code point.
inline std::string FromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = static_cast<char32_t>(wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() &&
                              (wide[i + 1] & 0xFFFF) >= 0xDC00 && (wide[i + 1] & 0xFFFF) <= 0xDFFF;
            if (pair) c = 0x10000 + ((c - 0xD800) << 10) + ((wide[++i] & 0xFFFF) - 0xDC00);
        }
        Append(out, c);
    }
    return out;
}

// Decodes the sequence at text[pos], advancing pos past what it read; none
// when the bytes are not well-formed UTF-8 (overlong forms and surrogates
// included).
inline std::optional<char32_t> Decode(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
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
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return codePoint;
}

}  // namespace platform::utf8
