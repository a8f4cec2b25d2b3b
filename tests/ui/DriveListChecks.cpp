/*
 * Checks the main window's drive list against entries rebuilt from drive letters, and its Copy
 * button against the selection.
 */
#include "ui/DriveListChecks.h"

#include <gtest/gtest.h>

#include "platform/Drives.h"
#include "ui/DriveList.h"
#include "ui/resource.h"

using namespace ui_driver;

// Order and repeats are kept: "EFE" gives three labels, an empty string none.
std::vector<std::wstring> Labels(const std::wstring& letters, std::int32_t offset) {
    std::vector<std::wstring> labels;
    for (const wchar_t letter : letters)
        labels.push_back(DriveLabel(platform::DriveRoot(letter), offset));
    return labels;
}

void ExpectList(platform::WindowHandle main, const std::wstring& letters, int selected,
                std::int32_t offset) {
    EXPECT_EQ(ComboEntries(main, IDC_COMBO_DRIVE), Labels(letters, offset));
    EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), selected);
}

void ExpectHandled(platform::WindowHandle main, platform::LResult result, unsigned event) {
    EXPECT_EQ(result, DefaultDeviceChangeResult(event));
    // With nothing selected the index is -1, so Copy must be disabled; index 0 counts as selected.
    EXPECT_EQ(IsControlEnabled(main, IDC_BUTTON_COPY), ComboSelection(main, IDC_COMBO_DRIVE) >= 0);
}
