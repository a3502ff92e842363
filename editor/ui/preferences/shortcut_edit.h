#pragma once
// CShortcutEdit: the edit of the Key page that captures a key combination
// instead of taking text. A key going down (other than Shift, Ctrl or Alt
// alone) becomes a key code with the modifiers held, shown as " <name>",
// and is handed to the owner. Tab and Escape still move the focus and close
// the dialog; nothing is ever typed into the edit.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/text_box.h"

class CShortcutEdit : public plat::TextBox {
public:
    explicit CShortcutEdit(QWidget* parent = nullptr);

    // Stores the key code and shows its text (empty for 0).
    void SetKey(int32_t key);
    int32_t KeyCode() const { return keyCode_; }
    const std::string& KeyText() const { return text_; }

    // Told of every key captured.
    std::function<void(int32_t key)> onCapture;

protected:
    bool event(QEvent* event) override;

private:
    bool changed_ = false;
    std::string text_;
    int32_t keyCode_ = 0;
};
