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

std::uintptr_t DriveRoots::Keep(const std::wstring& root) {
    const auto kept = std::find(m_roots.begin(), m_roots.end(), root);
    if (kept == m_roots.end()) {
        m_roots.push_back(root);
        return m_roots.size();
    }
    return static_cast<std::uintptr_t>(kept - m_roots.begin()) + 1;
}

std::wstring DriveRoots::RootOf(std::uintptr_t data, const std::wstring& label) const {
    if (data > 0 && data <= m_roots.size()) return m_roots[data - 1];
    if (data != 0) return {};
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
