#include "ui/CopyResultText.h"

CopyResultText CopyResultTextOf(CopyResult result) {
    switch (result) {
    case CR_OK: return {0, 0};
    case CR_NO_MEDIA: return {kConfirmCaption, kInsertDriveText};
    case CR_INF_NOT_FOUND: return {kErrorCaption, kNotFoundText};
    case CR_BAD_MODEL:
    case CR_BAD_RECORD: return {kErrorCaption, kCommandCodeErrorText};
    case CR_NO_LIST: return {kErrorCaption, kListErrorText};
    case CR_DISK_FULL: return {kErrorCaption, kDiskFullText};
    default: return {kErrorCaption, kCopyFailedText};
    }
}
