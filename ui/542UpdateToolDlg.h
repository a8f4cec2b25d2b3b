#pragma once
// The main window (template 102): six numbered steps, the language list, the
// drive list and the Instructions, Copy and Exit buttons.
#include <cstdint>
#include <string>

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"
#include "ui/DriveList.h"

class C542UpdateToolDlg : public CDialog {
public:
    C542UpdateToolDlg();

    // Every caption in the language of m_nLangOffset, and the drive list
    // relabelled; an offset that is not one of the five languages changes
    // nothing.
    void ApplyLanguage();
    // Lists the removable drives that hold a medium and selects the first.
    void RefreshDriveList();

    framework::IconHandle m_hIcon;
    // The step texts by data exchange: emptied when the dialog starts, filled
    // with the texts shown when it ends with OK. No code reads them; they stay.
    std::wstring m_strStep1;
    std::wstring m_strStep2;
    std::wstring m_strStep3;
    std::wstring m_strStep4;
    std::wstring m_strStep5;
    std::wstring m_strStep6;
    CComboBox m_cbLanguage;
    CComboBox m_cbDrive;
    std::int32_t m_nLangOffset = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

    void OnSysCommand(unsigned command, platform::LParam lParam);
    void OnPaint();
    framework::IconHandle OnQueryDragIcon();
    void OnSelChangeLanguage();
    void OnClickedInstructions();
    void OnClickedCopy();
    bool OnDeviceChange(unsigned event, const platform::DeviceBroadcastHeader* data);
    void OnVolumeNameFound();

private:
    // A box owned by the main window with an OK button, in its language.
    void ShowBox(TextNumber textBase, TextNumber captionBase, unsigned icon);
    void AppendAboutItem();
    void RelabelDriveList();
    // Appends the entry of root, which keeps the root with itself; the new
    // index, negative when the list refused it.
    int AddDrive(const std::wstring& root);
    // The root of the entry at index; empty for none.
    std::wstring RootAt(int index) const;
    // The first entry whose root this is, or -1.
    int FindDrive(const std::wstring& root) const;
    // false: the list refused the entry, or the drive is not listed, and
    // the notification ends at once.
    bool AddArrivedDrive(const platform::DeviceBroadcastHeader& data);
    bool RemoveGoneDrive(const platform::DeviceBroadcastHeader& data);

    DriveRoots m_driveRoots;
};
