#pragma once
// The numeric input fields of the dialogs and property pages: a text field
// with a pair of arrows to its right. The field filters the keys typed into
// it and commits the text when it loses the focus or on Tab, Enter or
// Escape; the arrows step the value while they are held. The control tells
// its parent about changes by posting the message the owner chose
// (SetNotify) with the owner's parameter and a code: kBeginCode when an
// arrow press makes its first step, kEndCode when that press ends, and
// anything else (ValueChangedCode) when the value changed.
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

class CSpinEditField;
class CSpinEditButtons;

// The value as GetValue hands it out.
struct SpinEditValue {
    static constexpr int32_t kInteger = 0;
    static constexpr int32_t kDouble = 6;
    int32_t kind = kInteger;
    int32_t intValue = 0;
    double doubleValue = 0;
};

class CSpinEditBase : public QWidget {
public:
    enum Kind { kIntegerKind = 0, kDoubleKind = 1 };
    static constexpr int kFieldId = 102;
    static constexpr int kArrowsId = 101;
    static constexpr intptr_t kBeginCode = 1287;
    static constexpr intptr_t kEndCode = 1396;
    static constexpr int kTypingLimit = 32;

    ~CSpinEditBase() override;

    int kind() const { return kind_; }
    bool Wraps() const { return wrap_; }
    // Set while the text field has the focus.
    bool HasFocusFlag() const { return focus_; }
    CSpinEditField* Field() const { return field_; }
    CSpinEditButtons* Arrows() const { return arrows_; }

    // The message and parameter posted to the parent; message 0 turns the
    // notifications off.
    void SetNotify(unsigned message, uintptr_t parameter);
    unsigned NotifyMessage() const { return message_; }
    uintptr_t NotifyParameter() const { return parameter_; }

    // Enables or disables the control with its field and arrows.
    void EnableWindow(bool enable);
    // Takes over what was typed (the range applied), before a dialog reads
    // the value. Posts nothing. A field not edited since its value was set
    // keeps that value as it is, outside the range too.
    void ApplyText();
    // The user typed into the field or stepped the value with the arrows
    // since the program last set it. An owner applies nothing from a field
    // left as set: what it shows is rounded and may lie outside the range.
    bool IsEdited() const { return edited_; }

    // The code that tells a value change: the address of the value, never
    // kBeginCode or kEndCode.
    intptr_t ValueChangedCode() const { return reinterpret_cast<intptr_t>(ValueAddress()); }

    // Draws a sunken edge around the control (the client-edge style).
    void SetClientEdge(bool on);
    bool HasClientEdge() const { return clientEdge_; }

    virtual void GetValue(SpinEditValue* out) const = 0;
    // value += count x step, then the range.
    virtual void Step(int count) = 0;
    virtual void ApplyLimits() = 0;
    // Takes the typed text into the value. True when it was a clean number
    // that the range left alone (the text stays as typed); otherwise, and
    // for an empty text when formatWhenEmpty is set, the value is written
    // back into text and the result is false. An empty text without the
    // flag is left alone (true).
    virtual bool ParseText(std::string* text, bool formatWhenEmpty) = 0;
    virtual void FormatValue(std::string* buffer) const = 0;
    virtual bool ParseNumber(std::string_view text) = 0;
    virtual void RememberValue() = 0;
    virtual bool IsValueUnchanged() const = 0;

protected:
    CSpinEditBase(int kind, QWidget* parent);

    // Writes the value into the field as the program does (no change notice).
    void ShowValue();
    virtual const void* ValueAddress() const = 0;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    bool wrap_ = false;

private:
    friend class CSpinEditField;
    friend class CSpinEditButtons;

    void PlaceChildren();
    // Tab, Enter, Escape and focus loss.
    void Commit(bool focusLost);
    void FieldFocusIn();
    void ArrowsPressed();
    void ArrowsStepped(int delta);
    void ArrowsReleased();
    void PostNotify(intptr_t code);

    int kind_;
    bool focus_ = false;
    bool edited_ = false;
    bool clientEdge_ = false;
    unsigned message_ = 0;
    uintptr_t parameter_ = 0;
    CSpinEditField* field_;
    CSpinEditButtons* arrows_;
};
