// The start-up rules that need no window: the settings file's path and the
// reading and writing of the stored language.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "i18n/Languages.h"
#include "platform/Paths.h"

TEST(FolderOfPath, KeepsDriveAndFolderWithTheFinalBackslash) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Tools\\542UpdateTool.exe", L"C:\\Tools\\"},
        {L"E:\\542UpdateTool.exe", L"E:\\"},
        {L"Z:\\a\\b\\c\\my.tool.exe", L"Z:\\a\\b\\c\\"},
        {L"\\\\server\\share\\x.exe", L"\\\\server\\share\\"},
        {L"C:x.exe", L"C:"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
}

TEST(FolderOfPath, KeepsAFolderOfAnyLength) {
    const std::wstring folder =
        L"C:\\" + std::wstring(300, L'a') + L"\\" + std::wstring(300, L'b') + L"\\";
    EXPECT_EQ(FolderOfPath(folder + L"542UpdateTool.exe"), folder);
    EXPECT_EQ(SettingsPath(folder, folder + L"542UpdateTool.exe"), folder + L"542UpdateTool.ini");
}

TEST(SettingsPath, IsTheExecutablesBaseNameWithIniInTheFolderGiven) {
    const struct {
        const wchar_t* folder;
        const wchar_t* exePath;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\T\\", L"C:\\T\\542UpdateTool.exe", L"C:\\T\\542UpdateTool.ini"},
        {L"C:\\T\\", L"C:\\T\\Other.exe", L"C:\\T\\Other.ini"},
        {L"C:\\T\\", L"C:\\T\\my.tool.exe", L"C:\\T\\my.tool.ini"},
        {L"/home/anna/.config/542UpdateTool/", L"/opt/542UpdateTool/542UpdateTool",
         L"/home/anna/.config/542UpdateTool/542UpdateTool.ini"},
        // No folder the program may keep it in (an installed program whose
        // user has no home): no file, never one beside the program or in the
        // working folder.
        {L"", L"/opt/542UpdateTool/542UpdateTool", L""},
        {L"", L"C:\\Program Files\\542UpdateTool\\542UpdateTool.exe", L""},
        // No executable path: the bare name, never ".ini".
        {L"", L"", L"542UpdateTool.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsPath(c.folder, c.exePath), c.path) << c.exePath;
}

TEST(StoredLangOffset, ReadsTheFiveOffsetsAndNothingElse) {
    const struct {
        std::optional<std::wstring> value;
        std::int32_t offset;
    } cases[] = {
        {L"0", 0},       {L"1000", 1000},   {L"2000", 2000},     {L"3000", 3000},
        {L"4000", 4000}, {L"3001", 0},      {L"5000", 0},        {L"-1000", 0},
        {L"", 0},        {std::nullopt, 0}, {L"1000abc", 0},     {L"abc", 0},
        {L"+1000", 0},   {L"-", 0},         {L"99999999999", 0}, {L"0001000", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredLangOffset(c.value), c.offset) << (c.value ? *c.value : L"(none)").size();
}

TEST(LangOffsetValue, IsPlainDecimalThatReadsBack) {
    for (const std::int32_t offset : kLangOffsets)
        EXPECT_EQ(StoredLangOffset(LangOffsetValue(offset)), offset);
    const std::int32_t numbers[] = {0, 7, 10, 4000, -1, -1000, 2147483647, -2147483647 - 1};
    for (const std::int32_t number : numbers)
        EXPECT_EQ(LangOffsetValue(number), std::to_wstring(number));
}
