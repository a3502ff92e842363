/*
 * Holds a signed 32-bit value with its range, reference, arrow step, wrap flag and a remembered
 * baseline, and fills in the base control's hooks using the rules in spin_numbers. ParseText
 * parses the typed text straight into the value and then applies the range. Step adds arrow steps.
 * IsValueUnchanged compares the value against the baseline that RememberValue last stored.
 */
#include "editor/ui/controls/spin_edit.h"

#include "editor/ui/controls/spin_numbers.h"

CSpinEdit::CSpinEdit(QWidget* parent) : CSpinEditBase(kIntegerKind, parent) {}

void CSpinEdit::SetRange(int32_t minimum, int32_t maximum, int32_t reference, int32_t step, bool wrap) {
    min_ = minimum;
    max_ = maximum;
    reference_ = reference;
    step_ = step;
    wrap_ = wrap;
}

void CSpinEdit::SetValue(int32_t value) {
    value_ = value;
    ShowValue();
    RememberValue();
}

void CSpinEdit::Setup(int32_t value, int32_t minimum, int32_t maximum, int32_t reference) {
    min_ = minimum;
    max_ = maximum;
    reference_ = reference;
    SetValue(value);
}

void CSpinEdit::GetValue(SpinEditValue* out) const {
    out->kind = SpinEditValue::kInteger;
    out->intValue = value_;
}

void CSpinEdit::Step(int count) {
    // When min equals max the range is not applied, and both are 0 until SetRange or Setup runs;
    // only saturation then bounds the steps.
    value_ = SpinAddSteps(value_, count, step_);
    ApplyLimits();
}

void CSpinEdit::ApplyLimits() {
    SpinLimitInt(&value_, min_, max_, wrap_);
}

bool CSpinEdit::ParseText(std::string* text, bool formatWhenEmpty) {
    if (!text->empty()) {
        const bool clean = ParseNumber(*text);
        const int32_t parsed = value_;
        ApplyLimits();
        // Example, 0 to 100 without wrap: "150" parses cleanly but is clamped to 100, so the text
        // becomes "100" and the result is false. "42" returns true and leaves the text as typed.
        if (value_ == parsed) return clean;
    } else if (!formatWhenEmpty) {
        return true;
    }
    FormatValue(text);
    return false;
}

void CSpinEdit::FormatValue(std::string* buffer) const {
    *buffer = SpinFormatInt(value_);
}

bool CSpinEdit::ParseNumber(std::string_view text) {
    return SpinParseInt(text, &value_);
}

void CSpinEdit::RememberValue() {
    remembered_ = value_;
}

bool CSpinEdit::IsValueUnchanged() const {
    return value_ == remembered_;
}
