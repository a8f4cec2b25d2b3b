// The box the progress dialog shows for each result code, as English text.
#include "ui/CopyResultText.h"

#include <gtest/gtest.h>

#include "i18n/LangString.h"

namespace {

TEST(CopyResultText, EachResultHasItsBox) {
    const struct {
        CopyResult result;
        const wchar_t* text;
        const wchar_t* caption;
    } cases[] = {
        {CR_NO_MEDIA, L"Please insert the USB flash drive.", L"Confirm"},
        {CR_INF_NOT_FOUND, L"%s is not found.", L"Error"},
        {CR_BAD_MODEL, L"%s command code error.", L"Error"},
        {CR_BAD_RECORD, L"%s command code error.", L"Error"},
        {CR_NO_LIST, L"There is an error in %s.", L"Error"},
        {CR_DISK_FULL, L"Disk has become full while accessing %s.", L"Error"},
        {CR_NO_FILES, L"Failed to copy %s.", L"Error"},
        {CR_SRC_OPEN, L"Failed to copy %s.", L"Error"},
        {CR_DST_OPEN, L"Failed to copy %s.", L"Error"},
        {CR_NO_BUFFER, L"Failed to copy %s.", L"Error"},
        {CR_IO_ERROR, L"Failed to copy %s.", L"Error"},
        {-50, L"Failed to copy %s.", L"Error"},  // a code the engine does not give
    };
    for (const auto& c : cases) {
        const CopyResultText box = CopyResultTextOf(c.result);
        EXPECT_EQ(LoadLangString(0, box.textBase), c.text) << c.result;
        EXPECT_EQ(LoadLangString(0, box.captionBase), c.caption) << c.result;
    }
}

TEST(CopyResultText, ACompletedCopyHasNoBox) {
    const CopyResultText box = CopyResultTextOf(CR_OK);
    EXPECT_EQ(box.textBase, 0u);
    EXPECT_EQ(box.captionBase, 0u);
}

}  // namespace
