#pragma once
// Wrappers of the two common controls the windows use. Results are the
// system's, -1 (CB_ERR) included.
#include <string>

#include "framework/Wnd.h"

// An unsorted drop-down list. Text searches ignore letter case; a start of -1
// searches the whole list from the first entry.
class CComboBox : public CWnd {
public:
    int AddString(const std::wstring& text);  // the new index, negative on failure
    int InsertString(int index, const std::wstring& text);
    int DeleteString(int index);  // the entries that remain, or -1
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                                // -1 when nothing is selected
    int SetCurSel(int index);                             // -1 selects nothing
    void GetLBText(int index, std::wstring& text) const;  // empty for no such entry
    int FindStringExact(int start, const std::wstring& text) const;
};

// A progress bar.
class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper);
    int SetPos(int position);  // the previous position
    int GetPos() const;
    int OffsetPos(int delta);  // the previous position
};
