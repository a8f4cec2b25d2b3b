#pragma once
// Dialogs on numbered templates, run modally, with their message maps and the
// data exchange between controls and members.
//
// The portable half (Dialog.cpp: dispatch, data exchange and the standard
// commands; Wnd.cpp: Default(); MessageMap.cpp: the map's look-up) is written
// once. A backend makes the
// dialog from its template, runs it (DoModal, EndDialog), hands every message
// of its window to Dispatch, and gives the default handling of a message
// (DefaultDialogProc).
#include <cstdint>
#include <string>

#include "framework/MessageMap.h"
#include "framework/Wnd.h"

class CDialog;

// The direction of one data exchange between a dialog's controls and members.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members
};

// The text of control id and value.
void DDX_Text(CDataExchange* pDX, int id, std::wstring& value);
// control becomes the control id of the dialog.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

class CDialog : public CWnd {
public:
    // Without a parent the application's main window owns the dialog.
    explicit CDialog(int templateId, CWnd* parent = nullptr)
        : m_nTemplateId(templateId), m_pParentWnd(parent) {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog with the owner disabled meanwhile, and returns the
    // value given to EndDialog (-1 when the dialog could not be made).
    virtual std::intptr_t DoModal();
    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);

    // Called by the backend for every message of the dialog's window; true
    // when the message was handled, with its result.
    bool Dispatch(unsigned message, platform::WParam wParam, platform::LParam lParam,
                  platform::LResult& result);

protected:
    // The first exchange towards the controls; true gives the focus to the
    // first control with a tab stop.
    virtual bool OnInitDialog();
    // Takes the controls' data, then ends the dialog with cmd::Ok.
    virtual void OnOK();
    // Ends the dialog with cmd::Cancel.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    virtual const MessageMap& GetMessageMap() const;

private:
    bool DispatchOwn(unsigned message, platform::WParam wParam, platform::LResult& result);
    // The parent, else the application's main window unless that is this
    // dialog; null for none. Both backends' DoModal run the dialog over it.
    CWnd* Owner() const;

    int m_nTemplateId;
    CWnd* m_pParentWnd;
};

namespace framework {

// The backend's default handling of a message of a dialog window.
LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

}  // namespace framework
