/*
 * Implements the real-valued kind of CSpinEditBase, keeping the value, limits, step and remembered
 * value as doubles. The base drives stepping, parsing, formatting and change detection through
 * these overrides, which hand the numeric work to the Spin* helpers.
 */
#include "editor/ui/controls/float_spin_edit.h"

#include "editor/ui/controls/spin_numbers.h"

CFloatSpinEdit::CFloatSpinEdit(QWidget* parent) : CSpinEditBase(kDoubleKind, parent) {}

void CFloatSpinEdit::SetRange(float minimum, float maximum, float reference, float step, bool wrap) {
    min_ = minimum;
    max_ = maximum;
    reference_ = reference;
    step_ = step;
    wrap_ = wrap;
}

void CFloatSpinEdit::SetValue(float value) {
    // Rounding happens before RememberValue, so IsValueUnchanged compares rounded values.
    value_ = SpinRoundThousandths(value);
    ShowValue();
    RememberValue();
}

void CFloatSpinEdit::Setup(float value, float minimum, float maximum, float reference) {
    min_ = minimum;
    max_ = maximum;
    reference_ = reference;
    SetValue(value);
}

void CFloatSpinEdit::GetValue(SpinEditValue* out) const {
    out->kind = SpinEditValue::kDouble;
    out->doubleValue = value_;
}

void CFloatSpinEdit::Step(int count) {
    // Limits apply before rounding. Example: value 1.0, step 0.1 and count 3 give 1.3 unless the
    // range clamps or wraps it.
    value_ += count * step_;
    ApplyLimits();
    value_ = SpinRoundThousandths(value_);
}

void CFloatSpinEdit::ApplyLimits() {
    SpinLimitReal(&value_, min_, max_, wrap_);
}

// Returns true only for a clean parse that the limits left unchanged; otherwise the text is
// rewritten from value_ and the result is false. Empty text is accepted untouched unless
// formatWhenEmpty is set.
bool CFloatSpinEdit::ParseText(std::string* text, bool formatWhenEmpty) {
    if (!text->empty()) {
        const bool clean = ParseNumber(*text);
        const double parsed = value_;
        ApplyLimits();
        if (value_ == parsed) return clean;
    } else if (!formatWhenEmpty) {
        return true;
    }
    FormatValue(text);
    return false;
}

void CFloatSpinEdit::FormatValue(std::string* buffer) const {
    *buffer = SpinFormatReal(value_);
}

bool CFloatSpinEdit::ParseNumber(std::string_view text) {
    return SpinParseReal(text, &value_);
}

void CFloatSpinEdit::RememberValue() {
    remembered_ = value_;
}

bool CFloatSpinEdit::IsValueUnchanged() const {
    return value_ == remembered_;
}
