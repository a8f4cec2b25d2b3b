#pragma once
// CDelCopyThread: the copy job on the worker thread. It copies the manifest
// and every file it names from the update folder to the destination root and
// reports to the target window with WM_COPY_PROGRESS and one WM_COPY_DONE.
// A run is asked for with RequestRun; it ends in Execute, which posts the
// run's outcome once and then clears m_bBusy.
#include <atomic>
#include <string>

#include "platform/Window.h"
#include "update/ResultCodes.h"
#include "update/UpdateManifest.h"
#include "worker/ThreadCtrl.h"

class CDelCopyThread : public CThreadCtrl {
public:
    CDelCopyThread() = default;
    ~CDelCopyThread() override = default;

    // Asks the parked thread (see Start) for one run to target with the given
    // folders: sets them, then m_bBusy, then the work event. False, and
    // nothing changed, while a run is under way.
    bool RequestRun(platform::WindowHandle target, std::wstring destRoot,
                    std::wstring updateFolder);

    // Each is ignored while m_bBusy is set: the job reads them without a lock.
    void SetTargetWindow(platform::WindowHandle window);
    void SetDestRoot(std::wstring root);
    void SetUpdateFolder(std::wstring folder);

    platform::WindowHandle m_hWndTarget = nullptr;
    std::atomic<bool> m_bBusy{false};  // set by RequestRun, cleared by the job last
    std::wstring m_strDestRoot;        // such as E:\ .
    std::wstring m_strUpdateFolder;    // ends with a backslash
    std::wstring m_strFailedFile;      // the name posted with a failed copy's WM_COPY_DONE
    FileList m_strFileList;            // this run's names; posted texts point into it

protected:
    void Execute() override;

private:
    // How a run ended: its result and the text posted with it (or null).
    struct Outcome {
        CopyResult result;
        const wchar_t* text;
    };
    Outcome Run();
    Outcome CopyListedFiles(int total);
    void PostProgress(int target, const std::wstring& name);
};
