/*
 * The settings path is worked out from the running executable's own path, and one modal window
 * then runs between a read of the stored language and a write of the final one.
 */
#include "app/542UpdateToolApp.h"

#include "app/Settings.h"
#include "platform/ModulePath.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "ui/542UpdateToolDlg.h"

C542UpdateToolApp::C542UpdateToolApp() {
    m_dwRestartManagerSupportFlags = kRestartManagerSupportRestart;
}

bool C542UpdateToolApp::InitInstance() {
    framework::RegisterCommonControls();
    CWinApp::InitInstance();
    const std::wstring exePath = platform::ModuleFileName();
    const std::wstring folder =
        platform::ProfileFolder(FolderOfPath(exePath), BaseNameOfPath(exePath));
    RunMainWindow(SettingsPath(folder, exePath));
    return false;
}

void C542UpdateToolApp::RunMainWindow(const std::wstring& settingsPath) {
    const std::int32_t stored =
        StoredLangOffset(platform::ReadProfileString(settingsPath, kLanguageSection, kLanguageKey));
    C542UpdateToolDlg dialog;
    m_pMainWnd = &dialog;
    dialog.m_nLangOffset = stored;
    dialog.DoModal();
    // DoModal's result is not looked at, so the language is written whichever way the window ends.
    platform::WriteProfileString(settingsPath, kLanguageSection, kLanguageKey,
                                 LangOffsetValue(dialog.m_nLangOffset));
    // The dialog is a local of this method, so the pointer must not outlive it.
    m_pMainWnd = nullptr;
}
