#pragma once
// The real spin edit (window class ZK_FSpinEdit): a double kept rounded to
// thousandths. The setters take single-precision values, as the dialogs
// hand them.
#include "editor/ui/controls/spin_edit_base.h"

class CFloatSpinEdit : public CSpinEditBase {
public:
    explicit CFloatSpinEdit(QWidget* parent = nullptr);

    void SetRange(float minimum, float maximum, float reference, float step, bool wrap);
    // Rounds the value to thousandths, then sets and shows it without
    // applying the range, and remembers it. Posts nothing.
    void SetValue(float value);
    void Setup(float value, float minimum, float maximum, float reference);

    double Value() const { return value_; }
    double Minimum() const { return min_; }
    double Maximum() const { return max_; }
    double Reference() const { return reference_; }
    double StepSize() const { return step_; }
    double RememberedValue() const { return remembered_; }

    void GetValue(SpinEditValue* out) const override;
    void Step(int count) override;
    void ApplyLimits() override;
    bool ParseText(std::string* text, bool formatWhenEmpty) override;
    void FormatValue(std::string* buffer) const override;
    bool ParseNumber(std::string_view text) override;
    void RememberValue() override;
    bool IsValueUnchanged() const override;

protected:
    const void* ValueAddress() const override { return &value_; }

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 0;
    double reference_ = 0;
    double step_ = 1.0;
    double remembered_ = 0;
};
