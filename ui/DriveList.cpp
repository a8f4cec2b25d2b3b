#include "ui/DriveList.h"

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"

namespace {

constexpr int kLettersInMask = 26;
constexpr unsigned kMaskBits = 32;

}  // namespace

wchar_t DriveLetterFromMask(std::uint32_t mask) {
    int i = 0;
    while ((mask & 1) == 0 && i < kLettersInMask) {
        ++i;
        mask >>= 1;
    }
    return static_cast<wchar_t>(L'A' + i);
}

std::wstring DriveRoot(wchar_t letter) { return {letter, L':', L'\\'}; }

std::wstring DriveLabel(const std::wstring& root, std::int32_t langOffset) {
    return root + L" (" + LoadLangString(langOffset, kRemovableDiskText) + L")";
}

std::wstring RootOfLabel(const std::wstring& label) { return label.substr(0, 3); }

std::vector<std::wstring> ListedDriveRoots(
    std::uint32_t mask, const std::function<unsigned(const std::wstring&)>& driveType,
    const std::function<bool(const std::wstring&)>& reachable) {
    std::vector<std::wstring> roots;
    for (unsigned bit = 0; bit < kMaskBits && (mask >> bit) != 0; ++bit) {
        if ((mask >> bit & 1) == 0) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + bit);
        const std::wstring root = DriveRoot(letter);
        if (driveType(root) != platform::kDriveRemovable) continue;
        if (letter == L'A' || letter == L'B') continue;
        if (reachable(root)) roots.push_back(root);
    }
    return roots;
}

int SelectionAfterRemoval(int index, int remaining) {
    return index < remaining ? index : remaining - 1;
}
