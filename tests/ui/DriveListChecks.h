#pragma once
// What the drive-list window tests look at: the list's entries for drive
// letters and the state a finished volume notification leaves.
#include <cstdint>
#include <string>
#include <vector>

#include "support/WindowDriver.h"

constexpr std::uint32_t Bit(wchar_t letter) { return 1u << (letter - L'A'); }

// The entries of the drives of letters, in the language of offset.
std::vector<std::wstring> Labels(const std::wstring& letters, std::int32_t offset = 0);

void ExpectList(platform::WindowHandle main, const std::wstring& letters, int selected,
                std::int32_t offset = 0);

// The handler reached its end: the Copy button follows the selection and the
// result is the default handling's.
void ExpectHandled(platform::WindowHandle main, platform::LResult result, unsigned event);
