#pragma once
// Controls of a dialog are known by their numeric ids, as the dialog templates
// give them.

class QWidget;

namespace plat {

// Gives the control its id within its dialog.
void SetControlId(QWidget* control, int id);
// The control's id, or 0 when it has none.
int ControlId(const QWidget* control);
// The control with the id among the dialog's descendants, or null.
QWidget* GetDlgItem(const QWidget* dialog, int id);

}  // namespace plat
