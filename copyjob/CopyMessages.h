#pragma once
// What the messages between the copy job and the progress dialog carry
// (their numbers are in platform/AppMessages.h).
//   WM_COPY_START     the dialog to itself: request the run.
//   WM_COPY_PROGRESS  wParam: the bar's target 0-kProgressRange once this file is done;
//                     lParam: const wchar_t*, the file's listed name.
//   WM_COPY_DONE      wParam: the CopyResult's 32 bits, zero-extended (read it
//                     back with ResultOfDone); lParam: const wchar_t* or null.
//   WM_COPY_BYTES     wParam: the CopyPhase and the slot of the file it concerns (read
//                     them back with PhaseOfBytes and SlotOfBytes); lParam: const
//                     CopyByteCount*, the job's own count, which goes on counting. Posted
//                     at each file and phase, and in between at most every
//                     kByteReportMs while bytes move.
// The texts and the count stay valid until the next run of the job.
#include <atomic>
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

// What a run is doing when it reports its bytes.
enum class CopyPhase : unsigned { Writing, ReadingBack, Ejecting };

constexpr unsigned kByteReportMs = 200;

// The bytes of a run: a count is only ever added to while the run goes on, by
// the job's thread, and may be read on any thread.
struct CopyByteCount {
    std::atomic<std::uint64_t> total{0};     // the manifest's and every listed file's, once known
    std::atomic<std::uint64_t> written{0};   // handed to the stick so far
    std::atomic<std::uint64_t> readBack{0};  // read back from the medium and found right
    std::atomic<int> filesWritten{0};        // the files whose copy is complete
};

inline platform::WParam WParamOfBytes(CopyPhase phase, int slot) {
    return static_cast<platform::WParam>(static_cast<unsigned>(slot)) << 2 |
           static_cast<platform::WParam>(phase);
}

inline CopyPhase PhaseOfBytes(platform::WParam wParam) {
    return static_cast<CopyPhase>(wParam & 3);
}

inline int SlotOfBytes(platform::WParam wParam) { return static_cast<int>(wParam >> 2); }
