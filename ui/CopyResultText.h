#pragma once
// Which box the progress dialog shows for a copy's result code, and what the
// main window's box says once a copy has completed.
#include <cstdint>
#include <string>

#include "i18n/TextNumbers.h"
#include "platform/Eject.h"
#include "update/ResultCodes.h"

struct CopyResultText {
    TextNumber textBase;     // may hold one "%s" for the file's name
    TextNumber captionBase;  // 0: no box (a completed copy)
};

CopyResultText CopyResultTextOf(CopyResult result);

// The text of the completed box: "Copying was completed." and, on a line of
// its own, what became of the stick; where it could not be ejected, why, and
// what the user does instead: when the stick is in use and the program
// itself runs from it, that the program must be closed first.
std::wstring CompletedText(std::int32_t langOffset, platform::EjectAnswer eject,
                           bool programOnStick = false);
