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

std::wstring DriveLabel(const std::wstring& root, std::int32_t langOffset) {
    const std::wstring kind = LoadLangString(langOffset, kRemovableDiskText);
    const std::wstring name = platform::VolumeName(root);
    return root + L" (" + (name.empty() ? kind : name + L", " + kind) + L")";
}

std::wstring RootOfLabel(const std::wstring& label) {
    for (std::size_t end = label.find(L" ("); end != std::wstring::npos;
         end = label.find(L" (", end + 1))
        if (end > 0 && (label[end - 1] == L'\\' || label[end - 1] == L'/'))
            return label.substr(0, end);
    return label.substr(0, 3);
}

std::vector<std::wstring> ListedDriveRoots(
    std::uint32_t mask, const std::function<std::wstring(wchar_t)>& driveRoot,
    const std::function<unsigned(const std::wstring&)>& driveType,
    const std::function<bool(const std::wstring&)>& reachable) {
    std::vector<std::wstring> roots;
    for (unsigned bit = 0; bit < kMaskBits && (mask >> bit) != 0; ++bit) {
        if ((mask >> bit & 1) == 0) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + bit);
        const std::wstring root = driveRoot(letter);
        if (driveType(root) != platform::kDriveRemovable) continue;
        if (letter == L'A' || letter == L'B') continue;
        if (reachable(root)) roots.push_back(root);
    }
    return roots;
}

int SelectionAfterRemoval(int index, int remaining) {
    return index < remaining ? index : remaining - 1;
}
