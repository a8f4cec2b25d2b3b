#include "ui/542UpdateToolDlg.h"

#include <utility>

#include "framework/App.h"
#include "framework/Icon.h"
#include "framework/PaintDC.h"
#include "i18n/LangString.h"
#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"
#include "platform/AppMessages.h"
#include "platform/ModulePath.h"
#include "platform/Shell.h"
#include "ui/AboutDlg.h"
#include "ui/CopyDlg.h"
#include "ui/CopyResultText.h"
#include "ui/DriveList.h"
#include "ui/IconPlacement.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;

namespace {

// The captions that follow the language, with the base of their texts.
constexpr std::pair<int, TextNumber> kCaptionTexts[] = {
    {IDC_STATIC_LANGUAGE, kLanguageLabelText},
    {IDC_STATIC_STEP1, kStep1Text},
    {IDC_STATIC_STEP2, kStep2Text},
    {IDC_STATIC_STEP3, kStep3Text},
    {IDC_STATIC_STEP4, kStep4Text},
    {IDC_STATIC_STEP5, kStep5Text},
    {IDC_STATIC_STEP6, kStep6Text},
    {IDC_BUTTON_INSTRUCTIONS, kInstructionsButtonText},
    {IDC_BUTTON_COPY, kCopyButtonText},
    {cmd::Cancel, kExitButtonText},
};

// The update folder beside the program.
constexpr wchar_t kUpdateFolderName[] = L"PROG\\";

const VolumeBroadcast& AsVolume(const DeviceBroadcastHeader& data) {
    return reinterpret_cast<const VolumeBroadcast&>(data);
}

}  // namespace

C542UpdateToolDlg::C542UpdateToolDlg()
    : CDialog(IDD_542UPDATETOOL_DIALOG), m_hIcon(LoadIconResource(IDR_MAINFRAME)) {}

const MessageMap& C542UpdateToolDlg::GetMessageMap() const {
    using Dlg = C542UpdateToolDlg;
    static const MessageMap map{
        OnMessage(msg::SysCommand, &Dlg::OnSysCommand),
        OnMessage(msg::Paint, &Dlg::OnPaint),
        OnMessage(msg::QueryDragIcon, &Dlg::OnQueryDragIcon),
        OnCommand(notify::ComboSelChange, IDC_COMBO_LANGUAGE, &Dlg::OnSelChangeLanguage),
        OnCommand(notify::ButtonClicked, IDC_BUTTON_INSTRUCTIONS, &Dlg::OnClickedInstructions),
        OnCommand(notify::ButtonClicked, IDC_BUTTON_COPY, &Dlg::OnClickedCopy),
        OnMessage(msg::DeviceChange, &Dlg::OnDeviceChange),
        OnMessage(WM_VOLUME_NAME_FOUND, &Dlg::OnVolumeNameFound),
    };
    return map;
}

void C542UpdateToolDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_STATIC_STEP1, m_strStep1);
    DDX_Text(pDX, IDC_STATIC_STEP2, m_strStep2);
    DDX_Text(pDX, IDC_STATIC_STEP3, m_strStep3);
    DDX_Text(pDX, IDC_STATIC_STEP4, m_strStep4);
    DDX_Text(pDX, IDC_STATIC_STEP5, m_strStep5);
    DDX_Text(pDX, IDC_STATIC_STEP6, m_strStep6);
    DDX_Control(pDX, IDC_COMBO_LANGUAGE, m_cbLanguage);
    DDX_Control(pDX, IDC_COMBO_DRIVE, m_cbDrive);
}

bool C542UpdateToolDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AppendAboutItem();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    for (const std::int32_t offset : kLangOffsets)
        m_cbLanguage.AddString(LoadLangString(offset, kLanguageNameText));
    m_cbLanguage.SetCurSel(static_cast<int>(LangIndexOf(m_nLangOffset)));
    ApplyLanguage();
    RefreshDriveList();
    return true;
}

void C542UpdateToolDlg::AppendAboutItem() {
    CSystemMenu menu = GetSystemMenu();
    if (!menu.IsValid()) return;
    const std::wstring aboutText = LoadLangString(0, kAboutItemText);
    if (aboutText.empty()) return;
    menu.AppendSeparator();
    menu.AppendItem(IDM_ABOUTBOX, aboutText);
}

void C542UpdateToolDlg::ApplyLanguage() {
    if (!IsLangOffset(m_nLangOffset)) return;
    SetWindowText(LoadLangString(m_nLangOffset, kTitleText));
    for (const auto& [id, base] : kCaptionTexts)
        GetDlgItem(id).SetWindowText(LoadLangString(m_nLangOffset, base));
    RelabelDriveList();
}

void C542UpdateToolDlg::RelabelDriveList() {
    const int count = m_cbDrive.GetCount();
    if (count < 0) return;
    const int selected = m_cbDrive.GetCurSel();
    for (int i = 0; i < count; ++i) {
        const std::wstring root = RootAt(i);
        if (root.empty()) continue;
        m_cbDrive.DeleteString(i);
        m_cbDrive.InsertString(i, DriveLabel(root, m_nLangOffset));
        m_cbDrive.SetItemData(i, m_driveRoots.Keep(root));
    }
    m_cbDrive.SetCurSel(selected);
}

int C542UpdateToolDlg::AddDrive(const std::wstring& root) {
    const int index = m_cbDrive.AddString(DriveLabel(root, m_nLangOffset));
    if (index >= 0) m_cbDrive.SetItemData(index, m_driveRoots.Keep(root));
    return index;
}

std::wstring C542UpdateToolDlg::RootAt(int index) const {
    std::wstring label;
    m_cbDrive.GetLBText(index, label);
    return m_driveRoots.RootOf(m_cbDrive.GetItemData(index), label);
}

int C542UpdateToolDlg::FindDrive(const std::wstring& root) const {
    for (int i = 0; i < m_cbDrive.GetCount(); ++i)
        if (RootAt(i) == root) return i;
    return -1;
}

void C542UpdateToolDlg::OnSelChangeLanguage() {
    const std::optional<std::int32_t> offset = LangOffsetAt(m_cbLanguage.GetCurSel());
    if (!offset) return;
    m_nLangOffset = *offset;
    ApplyLanguage();
}

void C542UpdateToolDlg::OnSysCommand(unsigned command, LParam) {
    if ((command & cmd::SysCommandMask) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        Default();
    }
}

void C542UpdateToolDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(*this);
    SendMessage(msg::IconEraseBackground, reinterpret_cast<WParam>(dc.GetSafeHdc()));
    const Size icon = SystemIconSize();
    const Rect client = GetClientRect();
    const IconOrigin origin =
        MinimisedIconOrigin(client.Width(), client.Height(), icon.cx, icon.cy);
    dc.DrawIcon(origin.x, origin.y, m_hIcon);
}

IconHandle C542UpdateToolDlg::OnQueryDragIcon() { return m_hIcon; }

void C542UpdateToolDlg::OnClickedInstructions() {
    CWaitCursor wait;
    std::wstring folder;
    if (GetModuleDir(folder) &&
        ShellOpen(GetSafeHwnd(), folder + LoadLangString(m_nLangOffset, kDocumentNameText)) > 32)
        return;
    ShowBox(kOpenFailedText, kErrorCaption, mb::IconWarning);
}

void C542UpdateToolDlg::OnClickedCopy() {
    const int selected = m_cbDrive.GetCurSel();
    if (selected < 0) {
        ShowBox(kInsertDriveText, kConfirmCaption, mb::IconWarning);
        return;
    }
    const std::wstring root = RootAt(selected);
    while (!DriveReady(root)) {
        const std::wstring text =
            FormatLangString(LoadLangString(m_nLangOffset, kNotReadyText), RootText(root));
        if (MessageBox(text, LoadLangString(m_nLangOffset, kErrorCaption),
                       mb::IconError | mb::RetryCancel) != cmd::Retry)
            return;
    }

    CWaitCursor wait;
    CCopyDlg copy;
    copy.m_nLangOffset = m_nLangOffset;
    copy.SetDestRoot(root);
    std::wstring folder;
    if (!GetModuleDir(folder)) {
        ShowBox(kNotCompletedText, kErrorCaption, mb::IconError);
        return;
    }
    copy.SetUpdateFolder(folder + kUpdateFolderName);
    if (copy.DoModal() == CR_OK)
        MessageBox(CompletedText(m_nLangOffset, copy.m_thread.m_ejectAnswer,
                                 copy.m_thread.m_programOnStick),
                   LoadLangString(m_nLangOffset, kConfirmCaption), mb::IconInformation | mb::Ok);
    else
        ShowBox(kNotCompletedText, kErrorCaption, mb::IconError);

    RefreshDriveList();
    const int again = FindDrive(root);
    if (again >= 0) m_cbDrive.SetCurSel(again);
}

void C542UpdateToolDlg::ShowBox(TextNumber textBase, TextNumber captionBase, unsigned icon) {
    MessageBox(LoadLangString(m_nLangOffset, textBase), LoadLangString(m_nLangOffset, captionBase),
               icon | mb::Ok);
}

void C542UpdateToolDlg::RefreshDriveList() {
    m_cbDrive.ResetContent();
    m_driveRoots.Clear();
    for (const std::wstring& root :
         ListedDriveRoots(LogicalDriveMask(), DriveRoot, DriveType, DriveReady))
        AddDrive(root);
    if (m_cbDrive.GetCount() < 1)
        GetDlgItem(IDC_BUTTON_COPY).EnableWindow(false);
    else
        m_cbDrive.SetCurSel(0);
}

bool C542UpdateToolDlg::OnDeviceChange(unsigned event, const DeviceBroadcastHeader* data) {
    if (!data) return false;
    if (IsWindowEnabled()) {
        if (event == kDeviceArrival && !AddArrivedDrive(*data)) return false;
        if (event == kDeviceRemoveComplete && !RemoveGoneDrive(*data)) return false;
    }
    GetDlgItem(IDC_BUTTON_COPY).EnableWindow(m_cbDrive.GetCurSel() >= 0);
    return Default() != 0;
}

// Only the entries' texts change: their order, roots and the selection stay.
void C542UpdateToolDlg::OnVolumeNameFound() { RelabelDriveList(); }

bool C542UpdateToolDlg::AddArrivedDrive(const DeviceBroadcastHeader& data) {
    if (data.deviceType != kDeviceTypeVolume) return true;
    const std::wstring root = DriveRoot(DriveLetterFromMask(AsVolume(data).unitMask));
    if (DriveType(root) != kDriveRemovable) return true;
    if (AddDrive(root) < 0) return false;
    m_cbDrive.SetCurSel(m_cbDrive.GetCount() - 1);
    return true;
}

bool C542UpdateToolDlg::RemoveGoneDrive(const DeviceBroadcastHeader& data) {
    if (data.deviceType != kDeviceTypeVolume) return true;
    const std::wstring root = DriveRoot(DriveLetterFromMask(AsVolume(data).unitMask));
    if (DriveType(root) != kDriveNoRootDir) return true;
    const int selected = m_cbDrive.GetCurSel();
    const std::wstring previous = selected >= 0 ? RootAt(selected) : std::wstring();
    const int index = FindDrive(root);
    if (index == -1) return false;
    const int remaining = m_cbDrive.DeleteString(index);
    if (remaining == -1) return false;
    if (previous.empty() || FindDrive(previous) == -1)
        m_cbDrive.SetCurSel(SelectionAfterRemoval(index, remaining));
    return true;
}
