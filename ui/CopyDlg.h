#pragma once
// The progress dialog (template 129): runs one copy of the update data on the
// worker thread, shows the file being copied and a bar that creeps towards
// each file's target, reports a failure in a box, and ends with the copy's
// result code.
#include <cstdint>
#include <string>

#include "copyjob/DelCopyThread.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

class CCopyDlg : public CDialog {
public:
    CCopyDlg();

    void SetDestRoot(std::wstring root) { m_strDestRoot = std::move(root); }
    void SetUpdateFolder(std::wstring folder) { m_strUpdateFolder = std::move(folder); }

    CProgressCtrl m_progress;
    std::wstring m_strFileName;
    std::int32_t m_nLangOffset = 0;
    std::int32_t m_nProgressTarget = 0;
    std::wstring m_strDestRoot;
    std::wstring m_strUpdateFolder;
    CDelCopyThread m_thread;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Enter and Esc do nothing: only the copy's result ends the dialog, so
    // its end value is always the result of a finished copy.
    void OnOK() override {}
    void OnCancel() override {}
    const MessageMap& GetMessageMap() const override;

    void OnDestroy();
    void OnTimer(std::uintptr_t id);
    platform::LResult OnCopyStart(platform::WParam, platform::LParam);
    platform::LResult OnCopyProgress(platform::WParam target, platform::LParam name);
    platform::LResult OnCopyDone(platform::WParam result, platform::LParam name);
};
