#include "copyjob/DelCopyThread.h"

#include "copyjob/CopyMessages.h"
#include "platform/FileSystem.h"
#include "platform/Thread.h"
#include "update/FileCopier.h"
#include "update/UpdateManifest.h"

namespace {

constexpr int kProgressEnd = 500;
constexpr unsigned kPauseBeforeDoneMs = 1000;

int ProgressTarget(int index, int total) {
    return static_cast<int>(static_cast<double>(index + 1) / total * kProgressEnd);
}

platform::LParam TextParam(const wchar_t* text) { return reinterpret_cast<platform::LParam>(text); }

}  // namespace

bool CDelCopyThread::RequestRun(platform::WindowHandle target, std::wstring destRoot,
                                std::wstring updateFolder) {
    if (m_bBusy) return false;
    SetTargetWindow(target);
    SetDestRoot(std::move(destRoot));
    SetUpdateFolder(std::move(updateFolder));
    m_bBusy = true;
    m_eventWork.Set();
    return true;
}

void CDelCopyThread::SetTargetWindow(platform::WindowHandle window) {
    if (!m_bBusy) m_hWndTarget = window;
}

void CDelCopyThread::SetDestRoot(std::wstring root) {
    if (!m_bBusy) m_strDestRoot = std::move(root);
}

void CDelCopyThread::SetUpdateFolder(std::wstring folder) {
    if (!m_bBusy) m_strUpdateFolder = std::move(folder);
}

void CDelCopyThread::PostProgress(int target, const std::wstring& name) {
    platform::PostMessage(m_hWndTarget, WM_COPY_PROGRESS, static_cast<platform::WParam>(target),
                          TextParam(name.c_str()));
}

void CDelCopyThread::Execute() {
    const Outcome outcome = Run();
    platform::PostMessage(m_hWndTarget, WM_COPY_DONE, WParamOfResult(outcome.result),
                          TextParam(outcome.text));
    m_bBusy = false;
}

CDelCopyThread::Outcome CDelCopyThread::Run() {
    if (!platform::PathExists(m_strDestRoot)) return {CR_NO_MEDIA, nullptr};
    m_strFileList.fill(std::wstring());
    m_strFileList[0] = kManifestName;
    const std::int32_t count =
        ReadUpdateManifest(m_strUpdateFolder + kManifestName, &m_strFileList);
    if (count <= 0) return {count, kManifestName};
    return CopyListedFiles(count + 1);
}

// Copies slots 0 to total - 1 in order, with the progress of each.
CDelCopyThread::Outcome CDelCopyThread::CopyListedFiles(int total) {
    for (int i = 0; i < total; ++i) {
        const std::wstring& name = m_strFileList[static_cast<std::size_t>(i)];
        PostProgress(ProgressTarget(i, total), name);
        const CopyResult result = CopyUpdateFile(m_strUpdateFolder + name, m_strDestRoot + name);
        if (result != CR_OK) {
            // Without its manifest the stick holds no update the machine
            // would take, rather than one whose files are missing or cut.
            platform::RemoveFile(m_strDestRoot + kManifestName);
            m_strFailedFile = name;
            return {result, m_strFailedFile.c_str()};
        }
    }
    PostProgress(kProgressEnd, m_strFileList[static_cast<std::size_t>(total - 1)]);
    platform::Sleep(kPauseBeforeDoneMs);
    return {CR_OK, nullptr};
}
