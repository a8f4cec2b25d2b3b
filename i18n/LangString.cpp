#include "i18n/LangString.h"

#include "i18n/Catalogue.h"
#include "i18n/Languages.h"

std::wstring LoadLangString(std::int32_t offset, unsigned base) {
    // Summed wide, so that a base near the top of its range cannot wrap
    // round onto a stored number.
    const unsigned long long number = static_cast<unsigned long long>(base) +
                                      static_cast<unsigned long long>(LangOffsetOrEnglish(offset));
    const wchar_t* text = FindCatalogueText(number);
    return text ? std::wstring(text) : std::wstring();
}

std::wstring FormatLangString(const std::wstring& format, const std::wstring& argument) {
    std::wstring result = format;
    const auto placeholder = result.find(L"%s");
    if (placeholder != std::wstring::npos) result.replace(placeholder, 2, argument);
    return result;
}
