#pragma once
// The copy job as the benchmarks time it: a real worker thread, real posts to
// a receiver, from the work request to the job's last progress post (every
// file copied, flushed and read back, the manifest renamed into place), before
// the job's fixed pause of one second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "copyjob/CopyMessages.h"
#include "copyjob/DelCopyThread.h"
#include "support/PostTarget.h"

namespace bench {

// Seconds the job took to copy files files and the manifest from update to
// destination (each a folder path ending in its separator); exits the
// benchmark when the job fails.
inline double TimeCopyJob(const std::wstring& update, const std::wstring& destination, int files) {
    using Clock = std::chrono::steady_clock;
    testing_support::PostTarget target;
    CDelCopyThread job;
    if (!job.Start()) std::exit(1);
    const auto start = Clock::now();
    job.RequestRun(target.Handle(), destination, update);

    int progressPosts = 0;
    Clock::time_point copied{};
    testing_support::PostedMessage message;
    while (target.Next(message, 60000) && message.message != WM_COPY_DONE) {
        if (message.message == WM_COPY_PROGRESS && ++progressPosts == files + 2)
            copied = Clock::now();
    }
    job.Stop();
    if (message.message != WM_COPY_DONE || ResultOfDone(message.wParam) != CR_OK ||
        progressPosts != files + 2) {
        std::fprintf(stderr, "the copy job failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(copied - start).count();
}

}  // namespace bench
