// The box the progress dialog shows for each result code, as English text.
#include "ui/CopyResultText.h"

#include <gtest/gtest.h>

#include "i18n/LangString.h"

namespace {

TEST(CopyResultText, EachResultHasItsBox) {
    const struct {
        CopyResult result;
        const wchar_t* caption;
        const wchar_t* text;
    } cases[] = {
        {CR_NO_MEDIA, L"Confirm", L"Please insert the USB flash drive."},
        {CR_INF_NOT_FOUND, L"Error", L"%s is not found."},
        {CR_BAD_MODEL, L"Error", L"%s command code error."},
        {CR_BAD_RECORD, L"Error", L"%s command code error."},
        {CR_NO_LIST, L"Error", L"There is an error in %s."},
        {CR_DISK_FULL, L"Error", L"Disk has become full while accessing %s."},
        {CR_NO_FILES, L"Error", L"Failed to copy %s."},
        {CR_SRC_OPEN, L"Error", L"Failed to copy %s."},
        {CR_DST_OPEN, L"Error", L"Failed to copy %s."},
        {CR_NO_BUFFER, L"Error", L"Failed to copy %s."},
        {CR_IO_ERROR, L"Error", L"Failed to copy %s."},
        {-50, L"Error", L"Failed to copy %s."},  // a code the engine does not give
    };
    for (const auto& c : cases) {
        const CopyResultText box = CopyResultTextOf(c.result);
        EXPECT_EQ(LoadLangString(0, box.captionBase), c.caption) << c.result;
        EXPECT_EQ(LoadLangString(0, box.textBase), c.text) << c.result;
    }
}

TEST(CopyResultText, ACompletedCopyHasNoBox) {
    const CopyResultText box = CopyResultTextOf(CR_OK);
    EXPECT_EQ(box.captionBase, 0u);
    EXPECT_EQ(box.textBase, 0u);
}

}  // namespace
