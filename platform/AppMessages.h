#pragma once
// Every message the program posts or sends to its own windows, in one list
// counting up from the first number the system leaves to a program's own
// messages. A new message goes at the end of the list.

namespace platform {

// WM_APP.
constexpr unsigned kFirstAppMessage = 0x8000;

}  // namespace platform

enum AppMessage : unsigned {
    // The progress dialog to itself, and the copy job to the progress dialog;
    // copyjob/CopyMessages.h says what they carry.
    WM_COPY_START = platform::kFirstAppMessage + 1,
    WM_COPY_PROGRESS,
    WM_COPY_DONE,
    // Sent to the dialogs with the event kVolumeNameFound and the
    // VolumeBroadcast of a drive's letter when the volume's own name was
    // found after its arrival (Linux; Drives.h).
    WM_VOLUME_NAME_FOUND,
    // The copy job's byte count, for a console's progress line; the windows
    // ignore it.
    WM_COPY_BYTES,

    // One past the last: the tests' own messages count up from here.
    kAfterAppMessages
};
