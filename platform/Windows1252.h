#pragma once
// Windows-1252, the code page of the manifest's names: bytes below 0x80 and
// from 0xA0 are the code points of the same number; bytes 0x80-0x9F stand for
// the characters below. The five bytes that 1252 leaves undefined stand for
// U+0080 + n, as Windows converts them. Header only, for the build's tools.
namespace platform::windows1252 {

constexpr char16_t kHighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t CodePointOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControlRange[byte - 0x80] : byte;
}

// Whether the byte is one of the five that 1252 leaves undefined.
constexpr bool IsUndefined(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 && kHighControlRange[byte - 0x80] == byte;
}

}  // namespace platform::windows1252
