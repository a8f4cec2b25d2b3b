#pragma once
// Which box the progress dialog shows for a copy's result code.
#include "i18n/TextNumbers.h"
#include "update/ResultCodes.h"

struct CopyResultText {
    TextNumber textBase;     // may hold one "%s" for the file's name
    TextNumber captionBase;  // 0: no box (a completed copy)
};

CopyResultText CopyResultTextOf(CopyResult result);
