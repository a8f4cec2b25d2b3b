// The combo box and progress bar on Qt, with the results of their Win32
// messages: indices, counts and -1 (CB_ERR). Only the user's choice in the
// list notifies the dialog (CBN_SELCHANGE); these calls never do.
#include <algorithm>

#include <QComboBox>
#include <QProgressBar>

#include "framework/Controls.h"
#include "framework/qt/QtBackend.h"

namespace {

constexpr int kError = -1;  // CB_ERR

QComboBox* Combo(const CWnd& control) {
    return qobject_cast<QComboBox*>(framework::qt::WidgetOf(control.GetSafeHwnd()));
}

QProgressBar* Bar(const CWnd& control) {
    return qobject_cast<QProgressBar*>(framework::qt::WidgetOf(control.GetSafeHwnd()));
}

int PositionOf(const QProgressBar* bar) {
    return bar->value() < bar->minimum() ? bar->minimum() : bar->value();
}

// Moves the bar within its range; the position it had.
int MoveBar(QProgressBar* bar, int position) {
    const int previous = PositionOf(bar);
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return previous;
}

// A new entry leaves an empty selection empty (Qt would select the first).
int Insert(QComboBox* combo, int index, const std::wstring& text) {
    if (!combo || index < -1 || index > combo->count()) return kError;
    const int at = index == -1 ? combo->count() : index;
    const bool noneSelected = combo->currentIndex() < 0;
    combo->insertItem(at, framework::qt::ToQString(text));
    if (noneSelected) combo->setCurrentIndex(-1);
    return at;
}

}  // namespace

int CComboBox::AddString(const std::wstring& text) {
    return framework::qt::OnWindowThread([&] { return Insert(Combo(*this), -1, text); });
}

int CComboBox::InsertString(int index, const std::wstring& text) {
    return framework::qt::OnWindowThread([&] { return Insert(Combo(*this), index, text); });
}

int CComboBox::DeleteString(int index) {
    return framework::qt::OnWindowThread([&] {
        QComboBox* combo = Combo(*this);
        if (!combo || index < 0 || index >= combo->count()) return kError;
        const bool removesSelected = combo->currentIndex() == index;
        combo->removeItem(index);
        if (removesSelected) combo->setCurrentIndex(-1);
        return combo->count();
    });
}

void CComboBox::ResetContent() {
    framework::qt::OnWindowThread([&] {
        if (QComboBox* combo = Combo(*this)) combo->clear();
    });
}

int CComboBox::GetCount() const {
    return framework::qt::OnWindowThread([&] {
        const QComboBox* combo = Combo(*this);
        return combo ? combo->count() : kError;
    });
}

int CComboBox::GetCurSel() const {
    return framework::qt::OnWindowThread([&] {
        const QComboBox* combo = Combo(*this);
        return combo ? combo->currentIndex() : kError;
    });
}

int CComboBox::SetCurSel(int index) {
    return framework::qt::OnWindowThread([&] {
        QComboBox* combo = Combo(*this);
        if (!combo) return kError;
        if (index < 0 || index >= combo->count()) {
            combo->setCurrentIndex(-1);
            return kError;
        }
        combo->setCurrentIndex(index);
        return index;
    });
}

void CComboBox::GetLBText(int index, std::wstring& text) const {
    framework::qt::OnWindowThread([&] {
        const QComboBox* combo = Combo(*this);
        text.clear();
        if (combo && index >= 0 && index < combo->count())
            text = framework::qt::FromQString(combo->itemText(index));
    });
}

// The data rides with the entry in Qt's model; an entry given none reads 0.
std::uintptr_t CComboBox::GetItemData(int index) const {
    return framework::qt::OnWindowThread([&] {
        const QComboBox* combo = Combo(*this);
        if (!combo || index < 0 || index >= combo->count()) return kNoItemData;
        return static_cast<std::uintptr_t>(combo->itemData(index).toULongLong());
    });
}

int CComboBox::SetItemData(int index, std::uintptr_t data) {
    return framework::qt::OnWindowThread([&] {
        QComboBox* combo = Combo(*this);
        if (!combo || index < 0 || index >= combo->count()) return kError;
        combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
        return 0;
    });
}

// The bar holds its position within the range, as the Win32 bar does; Qt's
// own would drop a position beyond the new range to below its minimum.
void CProgressCtrl::SetRange(short lower, short upper) {
    framework::qt::OnWindowThread([&] {
        QProgressBar* bar = Bar(*this);
        if (!bar) return;
        const int kept = PositionOf(bar);
        bar->setRange(lower, upper);
        MoveBar(bar, kept);
    });
}

int CProgressCtrl::SetPos(int position) {
    return framework::qt::OnWindowThread([&] {
        QProgressBar* bar = Bar(*this);
        return bar ? MoveBar(bar, position) : 0;
    });
}

int CProgressCtrl::GetPos() const {
    return framework::qt::OnWindowThread([&] {
        const QProgressBar* bar = Bar(*this);
        return bar ? PositionOf(bar) : 0;
    });
}

int CProgressCtrl::OffsetPos(int delta) {
    return framework::qt::OnWindowThread([&] {
        QProgressBar* bar = Bar(*this);
        return bar ? MoveBar(bar, PositionOf(bar) + delta) : 0;
    });
}
