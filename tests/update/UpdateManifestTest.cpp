/*
 * Feeds manifests built record by record to ReadUpdateManifest and checks its result, the number
 * of names or a negative code, and the list it fills. The three case tables all run through
 * StoresNamesOrStops, which writes the bytes to verup.inf in a temporary folder, marks every slot
 * of the list, reads, and compares slot by slot. Names go in from slot 1 on, and slot 0 is left
 * alone. Separate tests cover the full list, a null list and files that cannot be opened.
 */
#include "update/UpdateManifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/File.h"
#include "platform/FileBlocks.h"
#include "support/TestFiles.h"
#include "update/ResultCodes.h"

namespace {

using testing_support::NameRecord;
using testing_support::Record;
using testing_support::SkipRecord;

// The upper half of a tag is the model, 0x0542 here, and the lower half the kind. Another model
// gives CR_BAD_MODEL and an unknown kind CR_BAD_RECORD; 0x12340099 is wrong in both and gives
// CR_BAD_MODEL, as the model is checked first.
constexpr std::uint32_t kNameTag = 0x05420020;
constexpr std::uint32_t kSkipTag = 0x05420010;
// No case uses this as a name, so a slot the reader never wrote can be told from one it set to an
// empty name.
const std::wstring kUntouched = L"untouched";

// Built by count, because a string made from a plain literal would end at its first zero.
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// Gives f0.bin, f1.bin and so on, each padded with three zeros that must not end up in the stored
// name.
std::string Names(int count) {
    std::string manifest;
    for (int i = 0; i < count; ++i)
        manifest += NameRecord("f" + std::to_string(i) + ".bin" + Zeros(3));
    return manifest;
}

// result is the number of names or a negative code. With a negative code the list is not looked
// at, so names stays empty there.
struct ReaderCase {
    // An owning string, because TagCase builds its text in a local buffer that is gone when the
    // case is used.
    std::string what;
    std::string manifest;
    std::int32_t result;
    std::vector<std::wstring> names;  // slots 1.. on success
};

// gtest finds this by its name and prints the description instead of the raw bytes of the case.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.what; }

// gtest takes only letters, digits and underscores here and wants each name once per
// instantiation, so two descriptions in one table must not come out the same.
std::string NameOfCase(const testing::TestParamInfo<ReaderCase>& info) {
    return testing_support::TestNameOf(info.param.what);
}

// Serves three tables; the prefix given at each instantiation keeps their tests apart.
class ReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, StoresNamesOrStops) {
    const ReaderCase& c = GetParam();
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    testing_support::WriteBytes(folder.Path() / "verup.inf", c.manifest);
    FileList list;
    list.fill(kUntouched);

    // Stops at a wrong result, so the slots are not compared against a count that already failed.
    ASSERT_EQ(ReadUpdateManifest(folder.Prefix() + L"verup.inf", &list), c.result);
    if (c.result < 0) return;  // the list is to be ignored then
    EXPECT_EQ(list[0], kUntouched);
    for (std::size_t slot = 1; slot < list.size(); ++slot) {
        // Slot 1 belongs to names[0]. With two names, slots 1 and 2 must hold them and every slot
        // from 3 on must still carry the mark.
        const std::wstring& expected = slot <= c.names.size() ? c.names[slot - 1] : kUntouched;
        EXPECT_EQ(list[slot], expected) << "slot " << slot;
    }
}

// A name record is an 8-byte header with size and tag, 8 bytes that are passed over, and the name
// field; size counts all of it, so an empty field gives 16. The name ends at the first zero: a
// field starting with one yields an empty name that still takes a slot. A field of 255 bytes needs
// no zero, one of 256 does. A skipped record reaching past the end of the file just ends the list.
const ReaderCase kRecordCases[] = {
    {"empty file", "", 0, {}},
    {"skipped records only",
     SkipRecord(4) + SkipRecord(0, 0x0070) + SkipRecord(12, 0x1250) + SkipRecord(3, 0x0050),
     0,
     {}},
    {"names in record order",
     NameRecord("one") + NameRecord("two") + NameRecord("three"),
     3,
     {L"one", L"two", L"three"}},
    {"name padded with zeros", NameRecord("abcdefg" + Zeros(9)), 1, {L"abcdefg"}},
    {"255-byte field without zero",
     NameRecord(std::string(255, 'n')),
     1,
     {std::wstring(255, L'n')}},
    {"256-byte field ending in zero",
     NameRecord(std::string(255, 'm') + Zeros(1)),
     1,
     {std::wstring(255, L'm')}},
    {"name record of size 16", NameRecord("") + NameRecord("b"), 2, {L"", L"b"}},
    {"name field starting with zero", NameRecord(Zeros(1) + "hidden"), 1, {L""}},
    {"skipped records between names",
     NameRecord("a") + SkipRecord(20) + NameRecord("b"),
     2,
     {L"a", L"b"}},
    {"skipped record past the end",
     NameRecord("a.bin") + Record(1000, kSkipTag, "xy"),
     1,
     {L"a.bin"}},
    {"records across large skipped ones",
     SkipRecord(platform::file_blocks::kBlockBytes - 12) + NameRecord("across.bin" + Zeros(200)) +
         SkipRecord(1024 * 1024 + 3) + NameRecord("after.bin"),
     2,
     {L"across.bin", L"after.bin"}},
    {"names with folder parts",
     NameRecord("sub\\file.bin") + NameRecord("sub/other.bin"),
     2,
     {L"sub\\file.bin", L"sub/other.bin"}},
    {"dots that are not a parent",
     NameRecord("..name") + NameRecord("a..b\\.c"),
     2,
     {L"..name", L"a..b\\.c"}},
    {"the manifest's name in a folder, and a space inside",
     NameRecord("sub\\verup.inf") + NameRecord("a b.bin"),
     2,
     {L"sub\\verup.inf", L"a b.bin"}},
    {"Windows-1252 name", NameRecord("caf\xE9\x80\x9F"), 1, {L"caf\u00E9\u20AC\u0178"}},
    {"other model after names",
     NameRecord("a") + NameRecord("b") + Record(8, 0x05430020),
     CR_BAD_MODEL,
     {}},
    {"model checked before kind", Record(8, 0x12340099), CR_BAD_MODEL, {}},
    {"kind not accepted after names", NameRecord("a") + Record(8, 0x05420011), CR_BAD_RECORD, {}},
};
INSTANTIATE_TEST_SUITE_P(Records, ReaderTest, testing::ValuesIn(kRecordCases), NameOfCase);

TEST(ReaderFileTest, FortyNineNamesInOrder) {
    testing_support::TempFolder folder;
    testing_support::WriteBytes(folder.Path() / "verup.inf", Names(49));
    FileList list;
    // 49 names are the most a manifest may hold; the table of refused cases has the 50th.
    ASSERT_EQ(ReadUpdateManifest(folder.Prefix() + L"verup.inf", &list), 49);
    // The list was not marked here, so slot 0 is simply still empty. f0.bin is in slot 1 and
    // f48.bin in slot 49.
    EXPECT_EQ(list[0], L"");
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i + 1)], L"f" + std::to_wstring(i) + L".bin");
}

// Puts the tag under test on a second record whose bytes would also do as a name. A result of 2
// then means it was stored, 1 that it was skipped, and a negative code that the manifest was
// refused.
ReaderCase TagCase(std::uint16_t tagLow, std::int32_t result) {
    // Size 18 is 8 for the header, 8 passed over and 2 for the field, a y and its closing zero.
    const std::string manifest =
        NameRecord("x") + Record(16 + 2, 0x05420000u | tagLow, Zeros(8) + "y" + Zeros(1));
    std::vector<std::wstring> names{L"x"};
    // The y is expected only where the tag marks a name; a skipped record leaves slot 2 untouched.
    if (result == 2) names.push_back(L"y");
    char what[32];
    std::snprintf(what, sizeof what, "tag %04X gives %d", tagLow, result);
    return {what, manifest, result, names};
}

// The low byte alone does not settle the kind: 0x0050 and 0x1250 are skipped while 0x8050 is a
// name, and 0x0FFF is a name while 0x00FF and 0x1FFF are refused.
const ReaderCase kTagCases[] = {
    TagCase(0x0020, 2),
    TagCase(0x3720, 2),
    TagCase(0x0030, 2),
    TagCase(0x0040, 2),
    TagCase(0x8050, 2),
    TagCase(0x0060, 2),
    TagCase(0x0FFF, 2),
    TagCase(0x0010, 1),
    TagCase(0x0070, 1),
    TagCase(0x0050, 1),
    TagCase(0x1250, 1),
    TagCase(0x00FF, CR_BAD_RECORD),
    TagCase(0x1FFF, CR_BAD_RECORD),
    TagCase(0x0011, CR_BAD_RECORD),
    TagCase(0x0080, CR_BAD_RECORD),
    TagCase(0x0000, CR_BAD_RECORD),
};
INSTANTIATE_TEST_SUITE_P(TagLowHalves, ReaderTest, testing::ValuesIn(kTagCases), NameOfCase);

// Records the format cannot hold, and names that would leave the folders.
const ReaderCase kRefusedCases[] = {
    {"absolute name with backslash", NameRecord("\\windows\\x.dll"), CR_BAD_RECORD, {}},
    {"absolute name with slash", NameRecord("/etc/passwd"), CR_BAD_RECORD, {}},
    {"drive part", NameRecord("C:x.bin"), CR_BAD_RECORD, {}},
    {"device part", NameRecord("NUL:"), CR_BAD_RECORD, {}},
    {"parent segment first", NameRecord("..\\up.bin"), CR_BAD_RECORD, {}},
    {"parent segment inside", NameRecord("a\\..\\..\\b"), CR_BAD_RECORD, {}},
    {"parent segment with slash", NameRecord("a/../b"), CR_BAD_RECORD, {}},
    {"parent segment alone", NameRecord(".."), CR_BAD_RECORD, {}},
    {"parent segment last", NameRecord("a\\.."), CR_BAD_RECORD, {}},
    // Windows would read these from PROG\a.bin and PROG\sub\b.bin.
    {"name ending in a dot", NameRecord("a.bin."), CR_BAD_RECORD, {}},
    {"name ending in a space", NameRecord("b.bin "), CR_BAD_RECORD, {}},
    {"folder ending in a dot", NameRecord("sub.\\b.bin"), CR_BAD_RECORD, {}},
    {"folder ending in a space", NameRecord("sub /b.bin"), CR_BAD_RECORD, {}},
    // The manifest is the commit mark: never a listed file.
    {"the manifest's name", NameRecord("a.bin") + NameRecord("verup.inf"), CR_BAD_RECORD, {}},
    {"the manifest's name in capitals", NameRecord("VERUP.INF"), CR_BAD_RECORD, {}},
    {"the manifest's name in mixed case", NameRecord("Verup.Inf"), CR_BAD_RECORD, {}},
    {"50th name", Names(50), CR_BAD_RECORD, {}},
    {"name record size 15", Record(15, kNameTag, Zeros(7)), CR_BAD_RECORD, {}},
    {"name record size 8", Record(8, kNameTag), CR_BAD_RECORD, {}},
    {"name record size 273", NameRecord(std::string(256, 'a') + Zeros(1)), CR_BAD_RECORD, {}},
    {"256-byte field without zero", NameRecord(std::string(256, 'a')), CR_BAD_RECORD, {}},
    {"skipped record size 7", Record(7, kSkipTag) + NameRecord("a"), CR_BAD_RECORD, {}},
    {"skipped record size 0", Record(0, kSkipTag) + NameRecord("a"), CR_BAD_RECORD, {}},
    {"header cut short",
     NameRecord("a") + std::string("\x10\0\0\0\x10\0\x42", 7),
     CR_BAD_RECORD,
     {}},
    {"three stray bytes", std::string("\x10\0\0", 3), CR_BAD_RECORD, {}},
    {"name field cut short", Record(16 + 10, kNameTag, Zeros(8) + "abc"), CR_BAD_RECORD, {}},
    {"passed-over bytes cut short", Record(16, kNameTag, Zeros(3)), CR_BAD_RECORD, {}},
};
INSTANTIATE_TEST_SUITE_P(Refused, ReaderTest, testing::ValuesIn(kRefusedCases), NameOfCase);

TEST(ReaderFileTest, NoListOpensNothing) {
    testing_support::TempFolder folder;
    const std::wstring path = folder.Prefix() + L"verup.inf";
    testing_support::WriteBytes(folder.Path() / "verup.inf", NameRecord("a"));
    platform::File holder;  // would make an opening reader fail with CR_INF_NOT_FOUND
    ASSERT_TRUE(holder.OpenForReading(path));
    // A null list has a result code of its own, apart from those for a bad file.
    EXPECT_EQ(ReadUpdateManifest(path, nullptr), CR_NO_LIST);
}

TEST(ReaderFileTest, ManifestThatCannotBeOpened) {
    testing_support::TempFolder folder;
    FileList list;
    // The folder is still empty here. A missing file, a folder and a file held elsewhere all give
    // the same code.
    EXPECT_EQ(ReadUpdateManifest(folder.Prefix() + L"verup.inf", &list), CR_INF_NOT_FOUND);
    EXPECT_EQ(ReadUpdateManifest(folder.Prefix(), &list), CR_INF_NOT_FOUND) << "a folder";

    const std::wstring path = folder.Prefix() + L"verup.inf";
    testing_support::WriteBytes(folder.Path() / "verup.inf", NameRecord("a"));
    {
        platform::File holder;
        ASSERT_TRUE(holder.OpenForReading(path));
        EXPECT_EQ(ReadUpdateManifest(path, &list), CR_INF_NOT_FOUND) << "held by another opener";
    }
    // The holder closed at the end of its block, so the same path can be read now.
    EXPECT_EQ(ReadUpdateManifest(path, &list), 1) << "and closed again after each read";
    EXPECT_EQ(ReadUpdateManifest(path, &list), 1);
}

}  // namespace
