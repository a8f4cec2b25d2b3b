// Whether an update fits a volume's room, counted as the copy spends it: in
// whole allocation units, with what each replaced file gives back only from
// its own step on, and a file entry for each new file where entries count.
#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestFiles.h"

namespace {

using Room = platform::Destination::Room;

struct FitCase {
    const char* what;
    Room room;
    std::vector<FileNeed> needs;
    int firstThatDoesNotFit;
};

FileNeed New(std::uint64_t bytes) { return {bytes, 0, true}; }
FileNeed Replacing(std::uint64_t bytes, std::uint64_t freed) { return {bytes, freed, false}; }

const FitCase kFitCases[] = {
    {"exactly the free units", {4096, 3}, {New(4096), New(8192)}, -1},
    {"one byte more", {4096, 3}, {New(4096), New(8193)}, 1},
    {"each file rounded up to whole units", {4096, 2}, {New(1), New(1), New(1)}, 2},
    {"an empty file takes no unit", {4096, 0, 1}, {New(0)}, -1},
    {"the replaced file's units", {4096, 1}, {Replacing(8192, 8192)}, -1},
    {"a later file's units come too late", {4096, 1}, {New(8192), Replacing(0, 8192)}, 0},
    {"a part of a unit gives none back", {4096, 1}, {Replacing(8192, 4000)}, 0},
    {"no free file entry", {4096, 100, 1}, {New(10), Replacing(10, 4096), New(10)}, 2},
    {"entries not counted", {4096, 100, Room::kUncounted}, {New(10), New(10)}, -1},
    {"nothing to copy", {4096, 0, 0}, {}, -1},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.what; }

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, FindsTheFirstFileThatDoesNotFit) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FirstFileThatDoesNotFit(c.needs, c.room), c.firstThatDoesNotFit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rooms, FitTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return testing_support::TestNameOf(info.param.what);
                         });

}  // namespace
