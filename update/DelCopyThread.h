#pragma once
// CDelCopyThread: the copy job on the worker thread. It copies the manifest
// and every file it names from the update folder to the destination root and
// reports to the target window with WM_COPY_PROGRESS and one WM_COPY_DONE.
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

    // Each is ignored while m_bBusy is set: the job reads them without a lock.
    void SetTargetWindow(platform::WindowHandle window);
    void SetDestRoot(std::wstring root);
    void SetUpdateFolder(std::wstring folder);

    platform::WindowHandle m_hWndTarget = nullptr;
    std::atomic<bool> m_bBusy{false};  // set by the owner, cleared by the job last
    std::wstring m_strDestRoot;        // such as E:\ .
    std::wstring m_strUpdateFolder;    // ends with a backslash
    std::wstring m_strFailedFile;      // the name posted with a failed copy's WM_COPY_DONE
    FileList m_strFileList;            // this run's names; posted texts point into it

protected:
    void Execute() override;

private:
    void PostProgress(int target, const std::wstring& name);
    void PostDone(CopyResult result, const wchar_t* text);
    void CopyListedFiles(int total);
};
