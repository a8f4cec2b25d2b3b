#pragma once
// Texts of the message catalogue by base number and language offset.
#include <cstdint>
#include <string>

// The text numbered base + offset, or the empty string when that number holds
// none. An offset that is not one of the five languages counts as English.
// The About item's text, the one text that is the same in every language, is
// LoadLangString(0, kAboutItemText) (i18n/TextNumbers.h).
std::wstring LoadLangString(std::int32_t offset, unsigned base);

// format with its first "%s" replaced by argument. Every other character,
// a lone '%' included, is copied as it is, and argument is not scanned.
std::wstring FormatLangString(const std::wstring& format, const std::wstring& argument);
