/*
 * Runs one copy job: checks the destination root, reads the manifest into the file list, then
 * copies slot by slot, stopping at the first failure. The setters must be called before the owner
 * sets the busy flag. Posted messages carry bare pointers, so their texts live in members or
 * constants that outlast the call.
 */
#include "update/DelCopyThread.h"

#include "platform/FileSystem.h"
#include "platform/Thread.h"
#include "update/CopyMessages.h"
#include "update/FileCopier.h"

namespace {

constexpr int kProgressEnd = 500;
constexpr unsigned kPauseBeforeDoneMs = 1000;

int ProgressTarget(int index, int total) {
    // The division is in double, as whole numbers would give 0 until the last file; of 3 files,
    // index 0 gives 166.
    return static_cast<int>(static_cast<double>(index + 1) / total * kProgressEnd);
}

platform::LParam TextParam(const wchar_t* text) { return reinterpret_cast<platform::LParam>(text); }

}  // namespace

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

void CDelCopyThread::PostDone(CopyResult result, const wchar_t* text) {
    platform::PostMessage(m_hWndTarget, WM_COPY_DONE, WParamOfResult(result), TextParam(text));
}

void CDelCopyThread::Execute() {
    if (!platform::PathExists(m_strDestRoot)) {
        PostDone(CR_NO_MEDIA, nullptr);
        m_bBusy = false;
        return;
    }
    // The manifest reader fills slots from 1 up only as far as it finds names, so a longer earlier
    // run would leave its names behind.
    m_strFileList.fill(std::wstring());
    m_strFileList[0] = kManifestName;
    const std::int32_t count = ReadUpdateManifest(m_strUpdateFolder + kManifestName, &m_strFileList);
    if (count <= 0) {
        PostDone(count, kManifestName);
    } else {
        // Slot 0 adds the manifest: 3 names make 4 copies.
        CopyListedFiles(count + 1);
    }
    m_bBusy = false;
}

// Copies slots 0 to total - 1 in order and posts the run's last messages.
void CDelCopyThread::CopyListedFiles(int total) {
    for (int i = 0; i < total; ++i) {
        const std::wstring& name = m_strFileList[static_cast<std::size_t>(i)];
        PostProgress(ProgressTarget(i, total), name);
        const CopyResult result = CopyUpdateFile(m_strUpdateFolder + name, m_strDestRoot + name);
        if (result != CR_OK) {
            // This copy keeps the posted text valid when the next run refills the list.
            m_strFailedFile = name;
            PostDone(result, m_strFailedFile.c_str());
            return;
        }
    }
    PostProgress(kProgressEnd, m_strFileList[static_cast<std::size_t>(total - 1)]);
    platform::Sleep(kPauseBeforeDoneMs);
    PostDone(CR_OK, nullptr);
}
