/*
 * Converts between language offsets and table indexes; the offset checks rest on LangIndexOf,
 * whose result kLangCount stands for not found.
 */
#include "i18n/Languages.h"

#include <algorithm>

bool IsLangOffset(std::int32_t offset) { return LangIndexOf(offset) < kLangCount; }

std::int32_t LangOffsetOrEnglish(std::int32_t offset) { return IsLangOffset(offset) ? offset : 0; }

std::size_t LangIndexOf(std::int32_t offset) {
    const auto found = std::find(kLangOffsets.begin(), kLangOffsets.end(), offset);
    // Offset 2000 gives 2; an unknown one leaves found at the end, giving 5.
    return static_cast<std::size_t>(found - kLangOffsets.begin());
}

std::optional<std::int32_t> LangOffsetAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kLangCount) return std::nullopt;
    return kLangOffsets[static_cast<std::size_t>(index)];
}
