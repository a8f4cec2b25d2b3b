#include "ui/CopyDlg.h"

#include "copyjob/CopyMessages.h"
#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Thread.h"
#include "ui/CopyResultText.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;

namespace {
constexpr std::uintptr_t kStartTimer = 1;  // fires once, shortly after the dialog shows
constexpr unsigned kStartDelayMs = 50;
constexpr std::uintptr_t kCreepTimer = 2;  // moves the bar one unit towards the target
constexpr unsigned kCreepPeriodMs = 300;
constexpr unsigned kBusyPollMs = 3;

std::wstring TextOf(LParam text) {
    const auto* chars = reinterpret_cast<const wchar_t*>(text);
    return chars ? std::wstring(chars) : std::wstring();
}
}  // namespace

CCopyDlg::CCopyDlg() : CDialog(IDD_COPY_DIALOG) {}

const MessageMap& CCopyDlg::GetMessageMap() const {
    static const MessageMap map{
        OnMessage(msg::Destroy, &CCopyDlg::OnDestroy),
        OnMessage(msg::Timer, &CCopyDlg::OnTimer),
        OnMessage(WM_COPY_START, &CCopyDlg::OnCopyStart),
        OnMessage(WM_COPY_PROGRESS, &CCopyDlg::OnCopyProgress),
        OnMessage(WM_COPY_DONE, &CCopyDlg::OnCopyDone),
    };
    return map;
}

void CCopyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_PROGRESS_COPY, m_progress);
    DDX_Text(pDX, IDC_STATIC_FILENAME, m_strFileName);
}

bool CCopyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_thread.Start()) {
        EndDialog(0);
        return false;
    }
    m_progress.SetRange(0, kProgressRange);
    m_progress.SetPos(0);
    CenterWindow();
    SetTimer(kStartTimer, kStartDelayMs);
    SetWindowText(LoadLangString(m_nLangOffset, kCopyButtonText));
    return true;
}

void CCopyDlg::OnTimer(std::uintptr_t id) {
    if (id == kStartTimer) {
        KillTimer(kStartTimer);
        PostMessage(WM_COPY_START);
    } else if (id == kCreepTimer) {
        if (m_progress.GetPos() < m_nProgressTarget) m_progress.OffsetPos(1);
    }
    Default();
}

LResult CCopyDlg::OnCopyStart(WParam, LParam) {
    SetTimer(kCreepTimer, kCreepPeriodMs);
    m_thread.RequestRun(GetSafeHwnd(), m_strDestRoot, m_strUpdateFolder);
    return 0;
}

LResult CCopyDlg::OnCopyProgress(WParam target, LParam name) {
    const std::int32_t previousTarget = m_nProgressTarget;
    m_nProgressTarget = static_cast<std::int32_t>(target);
    m_strFileName = TextOf(name);
    m_progress.SetPos(previousTarget);
    UpdateData(false);
    return 0;
}

LResult CCopyDlg::OnCopyDone(WParam resultParam, LParam nameParam) {
    const std::wstring name = TextOf(nameParam);
    KillTimer(kCreepTimer);
    const CopyResult result = ResultOfDone(resultParam);
    if (result != CR_OK) {
        const CopyResultText box = CopyResultTextOf(result);
        MessageBox(FormatLangString(LoadLangString(m_nLangOffset, box.textBase), name),
                   LoadLangString(m_nLangOffset, box.captionBase), mb::IconWarning | mb::Ok);
    }
    EndDialog(result);
    return 0;
}

void CCopyDlg::OnDestroy() {
    // Polled, and on purpose: the job clears the busy flag after its last
    // post, and the worker is stopped only then, never in the middle of a run.
    while (m_thread.m_bBusy) Sleep(kBusyPollMs);
    Sleep(kBusyPollMs);
    m_thread.Stop();
    Default();
}
