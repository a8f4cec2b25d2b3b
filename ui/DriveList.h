#pragma once
// The rules of the drive list that need no window: which drives are listed,
// their labels, and which entry is selected after a removal.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The letter of the lowest set bit among bits 0 to 25 (0x10 gives E); '['
// when none of them is set.
wchar_t DriveLetterFromMask(std::uint32_t mask);

// The entry of a drive in the list: the root as a person reads it and the
// language's name of a removable disk, "E:\ (Removable Disk)"; a volume with
// a name of its own (Linux) has it first: "/mnt/a/ (STICK, Removable Disk)".
std::wstring DriveLabel(const std::wstring& root, std::int32_t langOffset);

// The roots of the list's entries. Each entry keeps its root with itself, as
// its item data, which this table turns into the root: a text need not tell
// its root (two mount points may show as the same text, one may hold " (").
class DriveRoots {
public:
    // The item data that stands for root; the same for the same root, never 0.
    std::uintptr_t Keep(const std::wstring& root);
    // The root of an entry from its item data; for an entry given none (0),
    // the drive whose entry its text is in one of the languages; empty for
    // neither.
    std::wstring RootOf(std::uintptr_t data, const std::wstring& label) const;
    void Clear() { m_roots.clear(); }

private:
    std::vector<std::wstring> m_roots;  // the root of data n at n - 1
};

// The roots of the logical drives of mask that the list shows, by letter:
// removable, not A or B, and reachable. The tests run in that order.
std::vector<std::wstring> ListedDriveRoots(
    std::uint32_t mask, const std::function<std::wstring(wchar_t)>& driveRoot,
    const std::function<unsigned(const std::wstring&)>& driveType,
    const std::function<bool(const std::wstring&)>& reachable);

// After the entry at index was removed and remaining entries are left: the
// entry that moved into its place, or the new last one (-1 for none).
int SelectionAfterRemoval(int index, int remaining);
