#pragma once
// What the messages between the copy job and the progress dialog carry
// (their numbers are in platform/AppMessages.h).
//   WM_COPY_START     the dialog to itself: request the run.
//   WM_COPY_PROGRESS  wParam: the bar's target 0-kProgressRange once this file is done;
//                     lParam: const wchar_t*, the file's listed name.
//   WM_COPY_DONE      wParam: the CopyResult's 32 bits, zero-extended (read it
//                     back with ResultOfDone); lParam: const wchar_t* or null.
// The texts stay valid until the next run of the job.
#include <cstdint>

#include "platform/AppMessages.h"
#include "platform/WindowHandle.h"
#include "update/ResultCodes.h"

// The progress bar's range: the job's targets run from 0 to this, the dialog's
// bar is set to it.
constexpr short kProgressRange = 500;

inline platform::WParam WParamOfResult(CopyResult result) {
    return static_cast<platform::WParam>(static_cast<std::uint32_t>(result));
}

inline CopyResult ResultOfDone(platform::WParam wParam) {
    return static_cast<CopyResult>(static_cast<std::uint32_t>(wParam));
}
