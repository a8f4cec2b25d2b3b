// The settings file, on every system: a write keeps every other line and
// replaces the file whole or not at all, only a regular file is read or
// written, and the file's folder is the program's unless the program may not
// write there.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
    // Lines end as the system's own editors end them.
#ifdef _WIN32
    EXPECT_EQ(ReadBytes(file), "[LANGUAGE]\r\nSLCT_LANG=2000\r\n");
#else
    EXPECT_EQ(ReadBytes(file), "[LANGUAGE]\nSLCT_LANG=2000\n");
#endif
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

// Bytes written until the medium takes no more, into file.
void FillUp(const fs::path& file) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size() &&
           std::fflush(out) == 0) {
    }
    std::fclose(out);
}

// On a full medium the file fills its last block to the byte, so the longer
// value does not fit: the write fails and the file is whole as it was, never
// cut short (SLCT_LANG=2 for 2000), and nothing is left beside it. Once there
// is room, the same write goes through.
TEST(ProfileOnAFullMedium, AWriteThatDoesNotFitLeavesTheFileAsItWas) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_FULL");
    const fs::path file = fs::path(medium) / "542UpdateTool.ini";
    const fs::path filler = fs::path(medium) / "filler.bin";
    const testing_support::RemovedAtEnd removeFile(file);
    const testing_support::RemovedAtEnd removeFiller(filler);
    const std::string section = "[LANGUAGE]\nSLCT_LANG=0\n";
    const std::string before = ";" + std::string(4096 - section.size() - 2, '-') + "\n" + section;
    ASSERT_EQ(before.size(), 4096u);
    testing_support::WriteBytes(file, before);
    FillUp(filler);

    EXPECT_FALSE(WriteProfileString(file.wstring(), L"LANGUAGE", L"SLCT_LANG", L"2000"));
    const std::string after = ReadBytes(file);
    EXPECT_TRUE(after == before) << after.size() << " bytes, ending \""
                                 << after.substr(after.size() -
                                                 std::min<std::size_t>(after.size(), 24))
                                 << "\"";
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(medium))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<fs::path>{"542UpdateTool.ini", "filler.bin"}));

    fs::remove(filler);
    EXPECT_TRUE(WriteProfileString(file.wstring(), L"LANGUAGE", L"SLCT_LANG", L"2000"));
    EXPECT_EQ(ReadProfileString(file.wstring(), L"LANGUAGE", L"SLCT_LANG"), L"2000");
    EXPECT_EQ(ReadBytes(file).substr(0, before.size() - section.size()),
              before.substr(0, before.size() - section.size()));
}

#ifndef _WIN32
// Beside the program while it may write there, as in a folder unpacked from
// the archive; else, and always for software installed in /opt or /usr
// (whatever the program wrote there would outlive its package, even when it
// runs as root and may write there), in the user's configuration folder.
TEST(ProfileFolder, IsTheProgramsFolderWhenWritableElseTheUsersConfigFolder) {
    const testing_support::TempFolder home;
    const fs::path config = home.Path() / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::wstring writable = home.Prefix();
    EXPECT_EQ(platform::ProfileFolder(writable, L"542UpdateTool"), writable);

    const std::wstring inConfig = (config / "542UpdateTool").wstring() + L"/";
    if (::geteuid() == 0) {
        const fs::path installed = "/opt/ut-profile-" + std::to_string(::getpid());
        fs::create_directories(installed);
        const testing_support::RemovedAtEnd removeInstalled(installed);
        EXPECT_EQ(platform::ProfileFolder(testing_support::FolderText(installed), L"542UpdateTool"),
                  inConfig);
        EXPECT_TRUE(fs::is_empty(installed));

        // No folder of the user's can be made (HOME names none): none at
        // all, and still nothing in the installed folder.
        ::unsetenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        const std::string homeBefore = home ? home : "";
        ::setenv("HOME", (installed.string() + "-no-home").c_str(), 1);
        EXPECT_EQ(platform::ProfileFolder(testing_support::FolderText(installed), L"542UpdateTool"),
                  L"");
        EXPECT_TRUE(fs::is_empty(installed));
        if (home)
            ::setenv("HOME", homeBefore.c_str(), 1);
        else
            ::unsetenv("HOME");
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    UT_MEDIUM_OR_SKIP(readOnly, "UT_MEDIUM_READONLY");
    const std::wstring folder = platform::ProfileFolder(readOnly, L"542UpdateTool");
    EXPECT_EQ(folder, inConfig);
    EXPECT_TRUE(fs::is_directory(config / "542UpdateTool"));
    const std::wstring settings = folder + L"542UpdateTool.ini";
    EXPECT_TRUE(WriteProfileString(settings, L"LANGUAGE", L"SLCT_LANG", L"3000"));
    EXPECT_EQ(ReadProfileString(settings, L"LANGUAGE", L"SLCT_LANG"), L"3000");
    ::unsetenv("XDG_CONFIG_HOME");
}
#else
// Beside the program where it may make files, leaving none there; else, as
// under Program Files for a program that is not elevated (here a read-only
// medium), in the user's local application data.
TEST(ProfileFolder, IsTheProgramsFolderWhenWritableElseTheLocalApplicationData) {
    const testing_support::TempFolder writable;
    EXPECT_EQ(platform::ProfileFolder(writable.Prefix(), L"542UpdateTool"), writable.Prefix());
    EXPECT_TRUE(fs::is_empty(writable.Path())) << "the folder was tried and left as it was";

    UT_MEDIUM_OR_SKIP(readOnly, "UT_MEDIUM_READONLY");
    const wchar_t* localAppData = ::_wgetenv(L"LOCALAPPDATA");
    ASSERT_NE(localAppData, nullptr);
    const fs::path expected = fs::path(localAppData) / L"ut-profile-folder";
    std::error_code ignored;
    fs::remove_all(expected, ignored);
    const std::wstring folder = platform::ProfileFolder(readOnly, L"ut-profile-folder");
    EXPECT_EQ(folder, testing_support::FolderText(expected));
    EXPECT_TRUE(fs::is_directory(expected));
    fs::remove_all(expected, ignored);
}
#endif

}  // namespace
