/*
 * Turns key events into stored key codes instead of text. Every shortcut-override, key press and
 * key release reaches event(), which captures presses, shows the formatted name and tells
 * onCapture. It swallows every other key event except Tab, Escape and Back-tab.
 */
#include "editor/ui/preferences/shortcut_edit.h"

#include <QKeyEvent>

#include "editor/document/commands/key_names.h"
#include "editor/document/commands/shortcut_table.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Keys that keep their way through the dialog after they were captured.
bool PassesOn(int virtualKey) {
    return virtualKey == plat::VK_TAB || virtualKey == plat::VK_ESCAPE;
}

}  // namespace

CShortcutEdit::CShortcutEdit(QWidget* parent) : plat::TextBox(parent) {
    // Nothing but a captured key may land in the field.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void CShortcutEdit::SetKey(int32_t key) {
    keyCode_ = key;
    FormatShortcut(key, text_);
    setText(plat::FromAnsi(text_));
}

bool CShortcutEdit::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return plat::TextBox::event(event);
    auto* key = static_cast<QKeyEvent*>(event);
    const plat::KeyMessage message = plat::MakeKeyMessage(*key);
    // The virtual key is the low 16 bits of the translated message's wParam; an event that does
    // not translate gives 0 and is never captured.
    const int virtualKey = message.valid() ? static_cast<int>(message.wParam & 0xFFFF) : 0;
    if (type == QEvent::ShortcutOverride) {
        // No shortcut of the window takes a key meant for the field.
        if (PassesOn(virtualKey) || key->key() == Qt::Key_Backtab) return plat::TextBox::event(event);
        event->accept();
        return true;
    }
    // Shift, Ctrl or Alt pressed alone leaves the last code in place, so pressing Ctrl and then S
    // captures S with kKeyCtrl, not Ctrl.
    if (type == QEvent::KeyPress && virtualKey != 0 && virtualKey != plat::VK_SHIFT &&
        virtualKey != plat::VK_CONTROL && virtualKey != plat::VK_MENU) {
        const Qt::KeyboardModifiers mods = key->modifiers();
        keyCode_ = virtualKey;
        if (mods.testFlag(Qt::ControlModifier)) keyCode_ |= kKeyCtrl;
        if (mods.testFlag(Qt::ShiftModifier)) keyCode_ |= kKeyShift;
        if (mods.testFlag(Qt::AltModifier)) keyCode_ |= kKeyAlt;
        FormatShortcut(keyCode_, text_);
        changed_ = true;
    }
    // changed_ is set only by a capture in this same call, so the text and onCapture are updated
    // once per captured press.
    if (changed_) {
        changed_ = false;
        setText(plat::FromAnsi(text_));
        if (onCapture) onCapture(keyCode_);
    }
    // Tab and Escape are captured as shortcuts before they go on to the base class.
    if (type == QEvent::KeyPress && (PassesOn(virtualKey) || key->key() == Qt::Key_Backtab))
        return plat::TextBox::event(event);
    event->accept();
    return true;
}
