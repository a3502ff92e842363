#pragma once
// The text field of a spin edit. It lets through only what can make a
// number (digits, "-", and one "." or ","), commits on Tab, Enter and
// Escape and when it loses the focus, keeps Enter from the dialog, and keeps
// the typed text as a buffer in which a "," reads as ".".
#include <string>

#include "platform/ui/text_box.h"

class CSpinEditBase;

class CSpinEditField : public plat::TextBox {
public:
    explicit CSpinEditField(CSpinEditBase* owner);

    // The text as typed, the first "," turned into ".".
    const std::string& Buffer() const { return buffer_; }
    bool HasPoint() const { return hasPoint_; }
    // The user changed the text since the field got the focus or since the
    // last commit.
    bool IsModified() const { return modified_; }

private:
    friend class CSpinEditBase;

    // Shows the buffer as the field's text without a change notice.
    void ShowBuffer();
    void Recount();
    void TextChanged();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    CSpinEditBase* owner_;
    std::string buffer_;
    bool hasPoint_ = false;
    bool modified_ = false;
    bool updating_ = false;
    bool selectAfterClick_ = false;
};
