// The executable's path, by which the program finds its settings, PDFs and
// PROG folder: right also in a folder whose name is not ASCII. The test runs
// a copy of itself from such a folder and asks the copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ModulePath.h"
#include "platform/Utf8.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char kExpectedPath[] = "UT_EXPECTED_MODULE_PATH";

}  // namespace

TEST(ModulePath, NamesTheProgramInAFolderOfAnyName) {
    if (const char* expected = std::getenv(kExpectedPath)) {
        EXPECT_EQ(platform::utf8::FromWide(platform::ModuleFileName()), expected);
        return;
    }
    const testing_support::TempFolder temp;
    const fs::path folder = temp.Path() / "Prüfung für Sticks";
    fs::create_directories(folder);
    const fs::path copy = folder / "module_path_tests";
    fs::copy_file("/proc/self/exe", copy);

    const std::string command = std::string(kExpectedPath) + "='" + copy.string() + "' '" +
                                copy.string() +
                                "' --gtest_filter=ModulePath.NamesTheProgramInAFolderOfAnyName";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
