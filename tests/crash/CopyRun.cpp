// The copy job run once from the command line, for a test that watches the
// medium from outside (the Windows build under Wine):
//   crash_copy_run ROOT UPDATE_FOLDER GO_FILE
// When the job's WM_COPY_DONE arrives it prints "done RESULT" and waits until
// GO_FILE exists before it ends, so that the test can tell what had reached
// the medium by then. Exits 0 once the job has ended, whatever its result.
#include <cstdio>
#include <string>

#include "copyjob/CopyMessages.h"
#include "copyjob/DelCopyThread.h"
#include "platform/win32/WindowsApi.h"
#include "support/PostTarget.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: crash_copy_run ROOT UPDATE_FOLDER GO_FILE\n");
        return 2;
    }
    CDelCopyThread job;
    testing_support::PostTarget target;
    if (!job.Start() || !job.RequestRun(target.Handle(), argv[1], argv[2])) return 1;
    testing_support::PostedMessage message;
    while (target.Next(message, 60000)) {
        if (message.message != WM_COPY_DONE) continue;
        std::printf("done %d\n", static_cast<int>(message.wParam));
        std::fflush(stdout);
        while (::GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES) ::Sleep(10);
        break;
    }
    while (job.m_bBusy) ::Sleep(5);
    job.Stop();
    return 0;
}
