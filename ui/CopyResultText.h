#pragma once
// Which box the progress dialog shows for a copy's result code.
#include "i18n/TextNumbers.h"
#include "update/ResultCodes.h"

struct CopyResultText {
    unsigned captionBase;  // 0: no box (a completed copy)
    unsigned textBase;     // may hold one "%s" for the file's name
};

CopyResultText CopyResultTextOf(CopyResult result);
