#include "ui/CopyResultText.h"

CopyResultText CopyResultTextOf(CopyResult result) {
    switch (result) {
    case CR_OK: return {};
    case CR_NO_MEDIA: return {kInsertDriveText, kConfirmCaption};
    case CR_INF_NOT_FOUND: return {kNotFoundText, kErrorCaption};
    case CR_BAD_MODEL:
    case CR_BAD_RECORD: return {kCommandCodeErrorText, kErrorCaption};
    case CR_NO_LIST: return {kListErrorText, kErrorCaption};
    case CR_DISK_FULL: return {kDiskFullText, kErrorCaption};
    default: return {kCopyFailedText, kErrorCaption};
    }
}
