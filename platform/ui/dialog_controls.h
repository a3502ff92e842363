#pragma once
// Working with the controls of a dialog the way the programs did: texts,
// check states, list and combo box rows, track bar positions and tabs, by
// control or by dialog and id. Changes made through these functions notify
// the owner exactly where the system's controls did: setting an edit's text
// sends EN_CHANGE; selecting rows, checking buttons, moving a track bar or
// adding tabs by program sends nothing.
//
// Texts are bytes in the ANSI code page (ansi_text.h).
#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace plat {

// The text of any control (edit, label, button, combo box field, group box,
// or a window's title for other widgets).
std::string GetWindowText(const QWidget* control);
void SetWindowText(QWidget* control, std::string_view text);

std::string GetDlgItemText(const QWidget* dialog, int id);
bool SetDlgItemText(QWidget* dialog, int id, std::string_view text);
// The text as an integer ("%d"); ok (when given) reports whether the whole
// text (blanks around it allowed) was a number that fits.
int GetDlgItemInt(const QWidget* dialog, int id, bool* ok = nullptr, bool isSigned = true);
bool SetDlgItemInt(QWidget* dialog, int id, int value);

bool EnableDlgItem(QWidget* dialog, int id, bool enable);
bool ShowDlgItem(QWidget* dialog, int id, bool show);

// Check boxes and radio buttons: 0 unchecked, 1 checked, 2 indeterminate.
// Radio buttons that exclude each other are not changed by CheckDlgButton
// (the system did not change them either).
int IsDlgButtonChecked(const QWidget* dialog, int id);
bool CheckDlgButton(QWidget* dialog, int id, int check);
// Checks the button check and unchecks the others whose ids lie in first..last.
void CheckRadioButton(QWidget* dialog, int first, int last, int check);

// List boxes. Indexes are 0-based; -1 means none (LB_ERR for a failure).
int ListBox_AddString(QWidget* list, std::string_view text);                // sorted in with LBS_SORT
int ListBox_InsertString(QWidget* list, int index, std::string_view text);  // -1: at the end
int ListBox_DeleteString(QWidget* list, int index);                         // the count left, or -1
void ListBox_ResetContent(QWidget* list);
int ListBox_GetCount(const QWidget* list);
int ListBox_GetCurSel(const QWidget* list);
int ListBox_SetCurSel(QWidget* list, int index);  // -1 clears; returns -1 for a bad index
std::string ListBox_GetText(const QWidget* list, int index);
int ListBox_FindStringExact(const QWidget* list, int start, std::string_view text);  // without case
// Selects the first row after start (wrapping around) that starts with the
// text (without case); -1 when none. Like any selection by program, it sends
// nothing.
int ListBox_SelectString(QWidget* list, int start, std::string_view text);
bool ListBox_SetItemData(QWidget* list, int index, intptr_t data);
intptr_t ListBox_GetItemData(const QWidget* list, int index);
bool ListBox_GetSel(const QWidget* list, int index);
bool ListBox_SetSel(QWidget* list, bool select, int index);  // multi-selection lists

// Combo boxes, the same way.
int ComboBox_AddString(QWidget* combo, std::string_view text);  // sorted in with CBS_SORT
int ComboBox_InsertString(QWidget* combo, int index, std::string_view text);
int ComboBox_DeleteString(QWidget* combo, int index);
void ComboBox_ResetContent(QWidget* combo);
int ComboBox_GetCount(const QWidget* combo);
int ComboBox_GetCurSel(const QWidget* combo);
int ComboBox_SetCurSel(QWidget* combo, int index);
std::string ComboBox_GetLBText(const QWidget* combo, int index);
int ComboBox_FindStringExact(const QWidget* combo, int start, std::string_view text);
// Selects the first row starting with the text (without case); -1 when none.
int ComboBox_SelectString(QWidget* combo, int start, std::string_view text);
bool ComboBox_SetItemData(QWidget* combo, int index, intptr_t data);
intptr_t ComboBox_GetItemData(const QWidget* combo, int index);

// Track bars.
void TrackBar_SetRange(QWidget* slider, int minimum, int maximum);
void TrackBar_SetPos(QWidget* slider, int position);
int TrackBar_GetPos(const QWidget* slider);

// Tab controls.
int TabCtrl_InsertItem(QWidget* tabs, int index, std::string_view text);  // the new index or -1
bool TabCtrl_DeleteItem(QWidget* tabs, int index);
void TabCtrl_DeleteAllItems(QWidget* tabs);
int TabCtrl_GetItemCount(const QWidget* tabs);
int TabCtrl_GetCurSel(const QWidget* tabs);
int TabCtrl_SetCurSel(QWidget* tabs, int index);  // the previous selection or -1

}  // namespace plat
