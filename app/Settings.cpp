/*
 * Translates between the language offset and its text in the settings file, and builds that file's
 * path. Reading never fails: missing or malformed text becomes 0, and LangOffsetOrEnglish has the
 * last word on every number.
 */
#include "app/Settings.h"

#include "i18n/Languages.h"
#include "platform/Paths.h"

namespace {

// Plain decimal: an optional minus and at most nine digits, nothing else.
std::optional<std::int32_t> ParseDecimal(const std::wstring& text) {
    const std::size_t digitsStart = !text.empty() && text[0] == L'-' ? 1 : 0;
    const std::size_t digits = text.size() - digitsStart;
    // Nine digits reach at most 999,999,999, so the loop below cannot overflow 32 bits; a lone
    // minus has no digits and is refused.
    if (digits == 0 || digits > 9) return std::nullopt;
    std::int32_t value = 0;
    for (std::size_t i = digitsStart; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
    }
    return digitsStart ? -value : value;
}

}  // namespace

std::wstring SettingsPath(const std::wstring& folder, const std::wstring& exePath) {
    const std::wstring baseName = BaseNameOfPath(exePath);
    // Tested before the folder, so an unknown executable path gives the bare name even when the
    // folder is empty too.
    if (baseName.empty()) return kSettingsFileName;
    if (folder.empty()) return {};
    return folder + baseName + L".ini";
}

std::int32_t StoredLangOffset(const std::optional<std::wstring>& value) {
    if (!value) return 0;
    return LangOffsetOrEnglish(ParseDecimal(*value).value_or(0));
}

std::wstring LangOffsetValue(std::int32_t offset) {
    // Unsigned, so that the most negative number has a magnitude too.
    std::uint32_t magnitude =
        offset < 0 ? 0u - static_cast<std::uint32_t>(offset) : static_cast<std::uint32_t>(offset);
    std::wstring digits;
    // The body runs at least once, so 0 gives "0"; for -12 it puts down 2, then 1 before it.
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return offset < 0 ? L"-" + digits : digits;
}
