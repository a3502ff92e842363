#pragma once
// The integer spin edit (window class ZK_SpinEdit): a signed 32-bit value.
#include "editor/ui/controls/spin_edit_base.h"

class CSpinEdit : public CSpinEditBase {
public:
    explicit CSpinEdit(QWidget* parent = nullptr);

    // Stores the range, the reference value, the arrows' step and whether
    // values wrap around; neither the value nor the text changes.
    void SetRange(int32_t minimum, int32_t maximum, int32_t reference, int32_t step, bool wrap);
    // Sets and shows the value without applying the range, and remembers it.
    // Posts nothing.
    void SetValue(int32_t value);
    // Stores the range and the reference value, then SetValue; the step and
    // wrap stay.
    void Setup(int32_t value, int32_t minimum, int32_t maximum, int32_t reference);

    int32_t Value() const { return value_; }
    int32_t Minimum() const { return min_; }
    int32_t Maximum() const { return max_; }
    int32_t Reference() const { return reference_; }
    int32_t StepSize() const { return step_; }
    int32_t RememberedValue() const { return remembered_; }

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
    int32_t value_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 0;
    int32_t reference_ = 0;
    int32_t step_ = 1;
    int32_t remembered_ = 0;
};
