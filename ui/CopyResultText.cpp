#include "ui/CopyResultText.h"

namespace {
constexpr unsigned kErrorCaption = 10014;
constexpr unsigned kConfirmCaption = 10015;
}  // namespace

CopyResultText CopyResultTextOf(CopyResult result) {
    switch (result) {
    case CR_OK: return {0, 0};
    case CR_NO_MEDIA: return {kConfirmCaption, 10017};     // "Please insert the USB flash drive."
    case CR_INF_NOT_FOUND: return {kErrorCaption, 10019};  // "%s is not found."
    case CR_BAD_MODEL:
    case CR_BAD_RECORD: return {kErrorCaption, 10020};     // "%s command code error."
    case CR_NO_LIST: return {kErrorCaption, 10021};        // "There is an error in %s."
    case CR_DISK_FULL: return {kErrorCaption, 10022};      // "Disk has become full while accessing %s."
    default: return {kErrorCaption, 10023};                // "Failed to copy %s."
    }
}
