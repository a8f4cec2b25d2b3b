// The drive list's rules that need no window, on every build.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"
#include "ui/DriveList.h"
#include "ui/IconPlacement.h"

TEST(DriveLetterFromMask, GivesTheLowestLetterOfTheFirstTwentySix) {
    const struct {
        std::uint32_t mask;
        wchar_t letter;
    } cases[] = {
        {0x10, L'E'}, {0x30, L'E'},       {0x1, L'A'},        {0x02000000, L'Z'}, {0x00C0, L'G'},
        {0, L'['},    {0x04000000, L'['}, {0xFC000000, L'['}, {0x80000001, L'A'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveLetterFromMask(c.mask), c.letter) << std::hex << c.mask;
}

TEST(DriveLabel, IsTheRootAndTheRemovableDiskTextOfTheLanguage) {
    EXPECT_EQ(DriveLabel(L"G:\\", 0), L"G:\\ (Removable Disk)");
    for (const std::int32_t offset : {1000, 2000, 3000, 4000})
        EXPECT_EQ(DriveLabel(L"E:\\", offset),
                  L"E:\\ (" + LoadLangString(offset, kRemovableDiskText) + L")");
}

// Each entry's root comes from the data it keeps, whatever its text: two
// roots whose entries read the same keep two roots. An entry without data is
// a drive's entry in one of the languages, or names no root.
TEST(DriveRoots, GiveEachEntryTheRootItKeeps) {
    DriveRoots roots;
    const std::wstring first = L"/media/u/STICK\xDCFF/";
    const std::wstring second = L"/media/u/STICK\xDCFE/";
    const std::uintptr_t firstData = roots.Keep(first);
    const std::uintptr_t secondData = roots.Keep(second);
    EXPECT_NE(firstData, 0u);
    EXPECT_NE(firstData, secondData);
    EXPECT_EQ(roots.Keep(first), firstData) << "the same root, the same data";
    const std::wstring label = DriveLabel(first, 0);
    EXPECT_EQ(roots.RootOf(firstData, label), first);
    EXPECT_EQ(roots.RootOf(secondData, label), second);

    EXPECT_EQ(roots.RootOf(0, DriveLabel(platform::DriveRoot(L'G'), 3000)),
              platform::DriveRoot(L'G'));
    EXPECT_EQ(roots.RootOf(0, L"/media/c/ (Removable Disk)"), L"");
    EXPECT_EQ(roots.RootOf(~std::uintptr_t{0}, label), L"") << "the data of no entry";
    roots.Clear();
    EXPECT_EQ(roots.RootOf(firstData, label), L"");
}

// A machine's drives: the type of each root and whether it holds a medium.
struct Machine {
    std::map<std::wstring, unsigned> types;
    std::set<std::wstring> media;
    std::vector<std::wstring> asked;

    std::vector<std::wstring> Listed(std::uint32_t mask) {
        return ListedDriveRoots(
            mask,
            [](wchar_t letter) {
                return std::wstring{letter, L':', L'\\'};
            },
            [this](const std::wstring& root) {
                asked.push_back(root);
                const auto type = types.find(root);
                return type == types.end() ? platform::kDriveNoRootDir : type->second;
            },
            [this](const std::wstring& root) { return media.count(root) > 0; });
    }
};

constexpr unsigned kFixed = 3;
constexpr std::uint32_t Bit(wchar_t letter) { return 1u << (letter - L'A'); }

TEST(ListedDriveRoots, KeepsRemovableDrivesWithAMediumFromCOn) {
    Machine machine;
    machine.types = {{L"A:\\", platform::kDriveRemovable},
                     {L"C:\\", kFixed},
                     {L"E:\\", platform::kDriveRemovable},
                     {L"F:\\", platform::kDriveRemovable},
                     {L"G:\\", platform::kDriveRemovable}};
    machine.media = {L"A:\\", L"C:\\", L"E:\\", L"G:\\"};
    const std::uint32_t mask = Bit(L'A') | Bit(L'C') | Bit(L'E') | Bit(L'F') | Bit(L'G');
    EXPECT_EQ(machine.Listed(mask), (std::vector<std::wstring>{L"E:\\", L"G:\\"}));
    // Every set bit is asked about, in letter order, and no bit above the highest.
    EXPECT_EQ(machine.asked,
              (std::vector<std::wstring>{L"A:\\", L"C:\\", L"E:\\", L"F:\\", L"G:\\"}));
}

TEST(ListedDriveRoots, NoRemovableDriveGivesAnEmptyList) {
    Machine machine;
    machine.types = {{L"C:\\", kFixed}};
    machine.media = {L"C:\\"};
    EXPECT_TRUE(machine.Listed(Bit(L'C')).empty());
    EXPECT_TRUE(machine.Listed(0).empty());
    EXPECT_TRUE(machine.asked.size() == 1);
}

TEST(SelectionAfterRemoval, TakesTheEntryThatMovedUpOrTheNewLast) {
    EXPECT_EQ(SelectionAfterRemoval(0, 2), 0);   // first of E, F, G removed: F
    EXPECT_EQ(SelectionAfterRemoval(2, 2), 1);   // last removed: the new last
    EXPECT_EQ(SelectionAfterRemoval(0, 0), -1);  // the only entry: nothing
}

TEST(MinimisedIconOrigin, CentresAndDividesTowardsZero) {
    EXPECT_EQ(MinimisedIconOrigin(160, 31, 32, 32).x, 64);
    EXPECT_EQ(MinimisedIconOrigin(160, 31, 32, 32).y, 0);
    EXPECT_EQ(MinimisedIconOrigin(160, 20, 32, 32).y, -5);
    EXPECT_EQ(MinimisedIconOrigin(33, 33, 32, 32).x, 1);
}
