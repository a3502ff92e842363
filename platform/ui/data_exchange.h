#pragma once
// Dialog data exchange: a dialog's DoDataExchange names each control and
// the variable it shows; UpdateData(false) puts the variables into the
// controls, UpdateData(true) reads them back and validates them. A value
// that does not parse or validate is reported to the user in a message
// box (message_box.h, so tests answer it), the control gets the focus, and
// the rest of the exchange is skipped.
//
// Texts are bytes in the ANSI code page (ansi_text.h).
#include <string>

class QWidget;

namespace plat {

class DataExchange {
public:
    DataExchange(QWidget* dialog, bool saveAndValidate);

    QWidget* dialog() const { return dialog_; }
    // True while reading the controls into the variables.
    bool saveAndValidate() const { return save_; }
    // True once a value failed; later exchanges do nothing.
    bool failed() const { return failed_; }

    // The control with the id, remembered as the one a failure points to;
    // null (and reported on standard error) when the dialog has none.
    QWidget* PrepareCtrl(int id);
    // The control of the last exchange (what DDV_ functions check).
    QWidget* lastControl() const { return last_; }
    // Tells the user the text, focuses the last prepared control and
    // stops the exchange.
    void Fail(const std::string& message);

private:
    QWidget* dialog_;
    bool save_;
    bool failed_ = false;
    QWidget* last_ = nullptr;
};

// Texts of edits, labels and other controls.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// Numbers as text: written with "%d", "%.6g" (float) and "%.15g" (double);
// read back they must be a whole number with blanks around it at most.
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, unsigned& value);
void DDX_Text(DataExchange& dx, int id, float& value);
void DDX_Text(DataExchange& dx, int id, double& value);
// Check boxes: 0, 1, 2 (indeterminate).
void DDX_Check(DataExchange& dx, int id, int& value);
// Radio groups: id is the group's first button; the value is the index of
// the checked button within the group (-1: none). The group runs over the
// following radio buttons in template order up to the next WS_GROUP.
void DDX_Radio(DataExchange& dx, int id, int& value);
// List and combo boxes by row index (-1: none).
void DDX_LBIndex(DataExchange& dx, int id, int& index);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
// By row text: reading gives the selected row's text (the edit field's text
// for an editable combo box); writing selects the first row that starts with
// the text (without case), or, where there is none, puts the text into an
// editable combo box's field.
void DDX_LBString(DataExchange& dx, int id, std::string& value);
void DDX_CBString(DataExchange& dx, int id, std::string& value);
// Track bar position.
void DDX_Slider(DataExchange& dx, int id, int& value);

// Validation; runs after the DDX_ call of its control. DDV_MaxChars also
// limits what the user can type when the controls are filled.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int count);
void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned minimum, unsigned maximum);
void DDV_MinMaxFloat(DataExchange& dx, float value, float minimum, float maximum);
void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum);

}  // namespace plat
