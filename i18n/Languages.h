#pragma once
// The five languages. A language is known by its offset, which is added to a
// text's base number. The table's order is the order of the language list, so
// a list index is a table index.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// English, French, German, Spanish, Dutch.
constexpr std::array<std::int32_t, 5> kLangOffsets{0, 1000, 2000, 3000, 4000};
constexpr std::size_t kLangCount = kLangOffsets.size();

bool IsLangOffset(std::int32_t offset);

// offset itself when it is one of the five, otherwise 0 (English).
std::int32_t LangOffsetOrEnglish(std::int32_t offset);

// The table index of offset, or kLangCount when it is none of the five.
std::size_t LangIndexOf(std::int32_t offset);

// The offset at a table index, or none for an index outside the table (such
// as the -1 of a list without a selection).
std::optional<std::int32_t> LangOffsetAt(int index);
