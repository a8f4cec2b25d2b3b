#include "ui/DriveList.h"

#include <algorithm>

#include "i18n/LangString.h"
#include "i18n/Languages.h"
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
    return platform::RootText(root) + L" (" + (name.empty() ? kind : name + L", " + kind) + L")";
}

std::wstring DriveEntries::Label(const std::wstring& root, std::int32_t langOffset) {
    std::wstring label = DriveLabel(root, langOffset);
    m_entries.emplace_back(label, root);
    return label;
}

std::wstring DriveEntries::RootOf(const std::wstring& label) const {
    const auto recorded = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                       [&](const auto& entry) { return entry.first == label; });
    if (recorded != m_entries.rend()) return recorded->second;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring root = platform::DriveRoot(letter);
        for (const std::int32_t offset : kLangOffsets)
            if (DriveLabel(root, offset) == label) return root;
    }
    return {};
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
