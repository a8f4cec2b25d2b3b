// The combo box and progress bar wrappers: one control message each.
#include "platform/win32/WindowsApi.h"

#include "framework/Controls.h"

namespace {

// Turns each call into a window message to the control, which holds all the state. SendMessageW
// returns only after the control has answered, so text and buffer pointers need to live no longer
// than the call. Results pass through Send as int, except item data, which needs the full pointer
// width.
LPARAM TextParam(const std::wstring& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

// Our own searches pass -1 for "from the first entry"; the control takes it
// as the unsigned start index it wraps around from.
WPARAM StartParam(int start) { return static_cast<WPARAM>(static_cast<INT_PTR>(start)); }

// An int is enough for indexes, counts and the negative error codes.
int Send(const CWnd& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<int>(::SendMessageW(Hwnd(control.GetSafeHwnd()), message, wParam, lParam));
}

}  // namespace

int CComboBox::AddString(const std::wstring& text) {
    return Send(*this, CB_ADDSTRING, 0, TextParam(text));
}

// Index -1 appends. Unlike AddString, this does not sort the entry into a sorted list.
int CComboBox::InsertString(int index, const std::wstring& text) {
    return Send(*this, CB_INSERTSTRING, StartParam(index), TextParam(text));
}

int CComboBox::DeleteString(int index) { return Send(*this, CB_DELETESTRING, StartParam(index)); }

void CComboBox::ResetContent() { Send(*this, CB_RESETCONTENT); }

int CComboBox::GetCount() const { return Send(*this, CB_GETCOUNT, 0, 0); }

int CComboBox::GetCurSel() const { return Send(*this, CB_GETCURSEL, 0, 0); }

// Index -1 clears the selection, and the control then returns CB_ERR although nothing failed.
int CComboBox::SetCurSel(int index) { return Send(*this, CB_SETCURSEL, StartParam(index)); }

void CComboBox::GetLBText(int index, std::wstring& text) const {
    const int length = Send(*this, CB_GETLBTEXTLEN, StartParam(index));
    if (length < 0) {
        text.clear();
        return;
    }
    // The control also writes a terminating null: "abc" has length 3, needs 4 characters, and is
    // cut back to the 3 copied.
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    const int copied =
        Send(*this, CB_GETLBTEXT, StartParam(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
}

std::uintptr_t CComboBox::GetItemData(int index) const {
    // Sent directly because Send would cut a 64-bit value to an int. A bad index gives CB_ERR,
    // here the largest uintptr_t, which looks the same as stored data of that value.
    return static_cast<std::uintptr_t>(
        ::SendMessageW(Hwnd(GetSafeHwnd()), CB_GETITEMDATA, StartParam(index), 0));
}

int CComboBox::SetItemData(int index, std::uintptr_t data) {
    return Send(*this, CB_SETITEMDATA, StartParam(index), static_cast<LPARAM>(data));
}

void CProgressCtrl::SetRange(short lower, short upper) {
    // Both limits share one parameter as 16-bit halves, hence the short arguments: 0 and 100
    // become 0x00640000.
    Send(*this, PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

// Returns the position before the change, as OffsetPos does.
int CProgressCtrl::SetPos(int position) {
    return Send(*this, PBM_SETPOS, static_cast<WPARAM>(position));
}

int CProgressCtrl::GetPos() const { return Send(*this, PBM_GETPOS, 0, 0); }

int CProgressCtrl::OffsetPos(int delta) {
    return Send(*this, PBM_DELTAPOS, static_cast<WPARAM>(delta));
}
