// The settings file on Linux: the in-place writer keeps every other line,
// only a regular file is read or written, and the file's folder is the
// program's unless the program may not write there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Profile.h"
#include "support/TestFiles.h"
#include "support/UnusableFile.h"

namespace fs = std::filesystem;
using platform::ReadProfileString;
using platform::WriteProfileString;
using testing_support::ReadBytes;

namespace {

class ProfileTest : public testing::Test {
protected:
    void Write(const std::string& text) { testing_support::WriteBytes(file, text); }

    // A folder of this test's own: tests may run side by side.
    const testing_support::TempFolder folder;
    const fs::path file = folder.Path() / "542UpdateTool.ini";
    const std::wstring path = file.wstring();
};

TEST_F(ProfileTest, AWriteChangesOnlyItsOwnLine) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        // the key replaced where it stands, found ignoring case and spaces
        {"; c\n[other]\nSLCT_LANG=9\n[Language]\n  slct_lang = 1 \nX=2\n",
         "; c\n[other]\nSLCT_LANG=9\n[Language]\nSLCT_LANG=4000\nX=2\n"},
        // a missing key after the section's last line, before blank lines
        {"[LANGUAGE]\nX=2\n\n[NEXT]\nY=3\n", "[LANGUAGE]\nX=2\nSLCT_LANG=4000\n\n[NEXT]\nY=3\n"},
        // a missing section at the end, after a blank line
        {"[OTHER]\nkey=value", "[OTHER]\nkey=value\n\n[LANGUAGE]\nSLCT_LANG=4000\n"},
        // the file's own line ends
        {"[LANGUAGE]\r\nSLCT_LANG=0\r\n; end\r\n", "[LANGUAGE]\r\nSLCT_LANG=4000\r\n; end\r\n"},
        // a comment that looks like the key stays
        {"[LANGUAGE]\n;SLCT_LANG=1\n", "[LANGUAGE]\n;SLCT_LANG=1\nSLCT_LANG=4000\n"},
    };
    for (const auto& c : cases) {
        Write(c.before);
        EXPECT_TRUE(WriteProfileString(path, L"LANGUAGE", L"SLCT_LANG", L"4000"));
        EXPECT_EQ(ReadBytes(file), c.after) << c.before;
        EXPECT_EQ(ReadProfileString(path, L"language", L"slct_lang"), L"4000") << c.before;
    }
}

TEST_F(ProfileTest, ANewFileHoldsTheOneSectionAndKey) {
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"SLCT_LANG"), std::nullopt);
    EXPECT_TRUE(WriteProfileString(path, L"LANGUAGE", L"SLCT_LANG", L"2000"));
    EXPECT_EQ(ReadBytes(file), "[LANGUAGE]\nSLCT_LANG=2000\n");
    Write("[LANGUAGE]\nSLCT_LANG=\"1000\"\n");
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"SLCT_LANG"), L"1000") << "quotes dropped";
}

class UnusableProfileTest : public ProfileTest,
                            public testing::WithParamInterface<testing_support::UnusableKind> {};

TEST_P(UnusableProfileTest, ReadsAsNoFileAndIsLeftAlone) {
    const testing_support::UnusableFile unusable(file, GetParam());
    EXPECT_EQ(ReadProfileString(path, L"LANGUAGE", L"SLCT_LANG"), std::nullopt);
    EXPECT_FALSE(WriteProfileString(path, L"LANGUAGE", L"SLCT_LANG", L"4000"));
    EXPECT_TRUE(unusable.Unchanged());
}

INSTANTIATE_TEST_SUITE_P(NoRegularFile, UnusableProfileTest,
                         testing::ValuesIn(testing_support::UnusableKinds()),
                         testing_support::TestNameOfKind);

TEST(ProfileFolder, IsTheProgramsFolderWhenWritableElseTheUsersConfigFolder) {
    const testing_support::TempFolder home;
    const fs::path config = home.Path() / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::wstring writable = home.Prefix();
    EXPECT_EQ(platform::ProfileFolder(writable, L"542UpdateTool"), writable);

    UT_MEDIUM_OR_SKIP(readOnly, "UT_MEDIUM_READONLY");
    const std::wstring folder = platform::ProfileFolder(readOnly, L"542UpdateTool");
    EXPECT_EQ(folder, (config / "542UpdateTool").wstring() + L"/");
    EXPECT_TRUE(fs::is_directory(config / "542UpdateTool"));
    const std::wstring settings = folder + L"542UpdateTool.ini";
    EXPECT_TRUE(WriteProfileString(settings, L"LANGUAGE", L"SLCT_LANG", L"3000"));
    EXPECT_EQ(ReadProfileString(settings, L"LANGUAGE", L"SLCT_LANG"), L"3000");
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
