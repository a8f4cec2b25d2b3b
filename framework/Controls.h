#pragma once
// Wrappers of the two common controls the windows use. Results are the
// system's, -1 (CB_ERR) included.
#include <cstdint>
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
    // A value kept with the entry, which moves with it when entries before it
    // come or go: 0 until one is set; kNoItemData for no such entry.
    std::uintptr_t GetItemData(int index) const;
    int SetItemData(int index, std::uintptr_t data);  // -1 for no such entry
    static constexpr std::uintptr_t kNoItemData = static_cast<std::uintptr_t>(-1);  // CB_ERR
};

// A progress bar.
class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper);
    int SetPos(int position);  // the previous position
    int GetPos() const;
    int OffsetPos(int delta);  // the previous position
};
