#pragma once
// The settings file beside the executable: section LANGUAGE, key SLCT_LANG,
// the language offset in decimal.
#include <cstdint>
#include <optional>
#include <string>

constexpr wchar_t kLanguageSection[] = L"LANGUAGE";
constexpr wchar_t kLanguageKey[] = L"SLCT_LANG";
constexpr wchar_t kSettingsFileName[] = L"542UpdateTool.ini";

// The folder, the executable's name without its last extension, and ".ini";
// the bare kSettingsFileName when the system gave no executable path; empty
// (no file: the choice is not kept) when there is no folder to keep it in.
std::wstring SettingsPath(const std::wstring& folder, const std::wstring& exePath);

// The stored language offset: one of the five when the value is that number
// in plain decimal, 0 for anything else and for no value.
std::int32_t StoredLangOffset(const std::optional<std::wstring>& value);

// The value stored for a language offset: the number in plain decimal. Written
// out here rather than by the standard library, whose conversion brings all
// of printf's number formatting into the executable.
std::wstring LangOffsetValue(std::int32_t offset);
