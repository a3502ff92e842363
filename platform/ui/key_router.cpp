#include "platform/ui/key_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <array>
#include <unordered_map>

namespace plat {

namespace {

struct Registration {
    // Null once the widget went. Its destroyed signal removes the entry, unless the widget cut
    // its own connections first (a tree control does): then this tells that the entry is dead,
    // so that a widget made later at the same address never inherits its handler or accelerators.
    QPointer<QWidget> owner;
    PreTranslateHandler handler;
    std::vector<Accelerator> table;
    std::function<void(unsigned)> send;
};

std::unordered_map<QWidget*, Registration>& Registry() {
    static std::unordered_map<QWidget*, Registration> registry;
    return registry;
}

// The widget's live entry, or null.
Registration* Find(QWidget* widget) {
    auto it = Registry().find(widget);
    if (it == Registry().end()) return nullptr;
    if (it->second.owner == widget) return &it->second;
    Registry().erase(it);
    return nullptr;
}

Registration& Register(QWidget* widget) {
    if (Registration* entry = Find(widget)) return *entry;
    std::erase_if(Registry(), [](const auto& entry) { return entry.second.owner.isNull(); });
    Registration& entry = Registry()[widget];
    entry.owner = widget;
    QObject::connect(widget, &QObject::destroyed, [widget] { Registry().erase(widget); });
    return entry;
}

// Bit 0x80 down, bit 0x01 toggled.
std::array<uint8_t, 256> keyStates{};

void SetDown(int vk, bool down) {
    if (vk <= 0 || vk > 0xFF) return;
    keyStates[vk] = static_cast<uint8_t>(down ? (keyStates[vk] | 0x80) : (keyStates[vk] & ~0x80));
}

void SetModifiers(Qt::KeyboardModifiers mods) {
    SetDown(VK_SHIFT, mods.testFlag(Qt::ShiftModifier));
    SetDown(VK_CONTROL, mods.testFlag(Qt::ControlModifier));
    SetDown(VK_MENU, mods.testFlag(Qt::AltModifier));
}

void UpdateKeyStates(const QKeyEvent& event, const KeyMessage& message) {
    int vk = static_cast<int>(message.wParam);
    bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) SetModifiers(event.modifiers());
    if (down && !(message.lParam & kKeyRepeatBit)) keyStates[vk] ^= 0x01;
    SetDown(vk, down);
}

unsigned HeldModifiers() {
    unsigned mods = 0;
    if (IsKeyDown(VK_SHIFT)) mods |= kModShift;
    if (IsKeyDown(VK_CONTROL)) mods |= kModCtrl;
    if (IsKeyDown(VK_MENU)) mods |= kModAlt;
    return mods;
}

bool MatchesAccelerator(const Accelerator& entry, const KeyMessage& message) {
    if (entry.key != message.wParam) return false;
    unsigned wanted = 0;
    if (entry.flags & FSHIFT) wanted |= kModShift;
    if (entry.flags & FCONTROL) wanted |= kModCtrl;
    if (entry.flags & FALT) wanted |= kModAlt;
    return wanted == HeldModifiers();
}

class KeyRouter : public QObject {
public:
    // The widget SendKey aims at: it counts as the key's first receiver. Guarded: a key may delete
    // it, and keys that come meanwhile go to their own receivers.
    QPointer<QWidget> sendTarget;

    // The widget a press was sent to went during its shortcut check: no press follows.
    void ForgetPending() { pending_.valid = false; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                SetModifiers(mouse->modifiers());
                SetDown(VK_LBUTTON, mouse->buttons().testFlag(Qt::LeftButton));
                SetDown(VK_RBUTTON, mouse->buttons().testFlag(Qt::RightButton));
                SetDown(VK_MBUTTON, mouse->buttons().testFlag(Qt::MiddleButton));
                return false;
            }
            case QEvent::Wheel:
                SetModifiers(static_cast<QInputEvent*>(event)->modifiers());
                return false;
            case QEvent::Shortcut:
                // A shortcut took the key after its check: no press follows.
                pending_.valid = false;
                return false;
            case QEvent::ApplicationDeactivate:
                // Keys released while another program has the focus are never seen.
                for (uint8_t& state : keyStates) state &= 0x01;
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                break;
            default:
                return false;
        }
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        // A key the focus widget leaves goes on to its parents; it was routed at its first receiver.
        if (!IsFirstReceiver(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(event);

        // The shortcut check comes before the press: route there, so a consumed key beats any Qt
        // shortcut (menu mnemonics), and let the press that follows share the decision. A press
        // sent by the program is checked once more on its way in; that check is the same key.
        if (pending_.Matches(widget, *key)) {
            if (event->type() == QEvent::KeyPress) pending_.valid = false;
            if (pending_.consumed) event->accept();
            return pending_.consumed;
        }
        if (event->type() != QEvent::ShortcutOverride) pending_.valid = false;

        KeyMessage message = MakeKeyMessage(*key);
        if (!message.valid()) return false;
        UpdateKeyStates(*key, message);
        // Handling the key may delete the widget (a command that closes its window): from here on
        // it is reached only through the guard.
        QPointer<QWidget> receiver(widget);
        const bool hadFocus = widget == QApplication::focusWidget();
        bool consumed = Route(widget, message);
        // Gone while a parent handled the key: nothing is left to deliver it to.
        if (!receiver) consumed = true;
        if (event->type() == QEvent::ShortcutOverride) {
            // Handling it may also hide the widget or take the focus from it (an undone step
            // drops the page holding a field): the press then comes to the new focus widget.
            const bool left = receiver.isNull() || (hadFocus && QApplication::focusWidget() != receiver);
            pending_ = Pending{
                true,    receiver, left, key->key(), key->modifiers(), key->isAutoRepeat(), key->timestamp(),
                consumed};
        }
        if (consumed) event->accept();
        return consumed;
    }

private:
    // The decision taken at a key's shortcut check, until its press comes.
    struct Pending {
        bool valid = false;
        QPointer<QWidget> receiver;
        // The receiver went or lost the focus while its key was handled: the press that follows
        // (and the check that a press sent by the program brings along) comes to whichever widget
        // has the focus now, and is the same key all the same.
        bool receiverLeft = false;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat = false;
        quint64 timestamp = 0;
        bool consumed = false;

        bool Matches(QWidget* widget, const QKeyEvent& event) const {
            if (event.type() != QEvent::ShortcutOverride && event.type() != QEvent::KeyPress) return false;
            return valid && (receiverLeft || receiver == widget) && key == event.key() &&
                   modifiers == event.modifiers() && autoRepeat == event.isAutoRepeat() &&
                   timestamp == event.timestamp();
        }
    };

    bool IsFirstReceiver(QWidget* widget) const {
        if (sendTarget) return widget == sendTarget;
        if (QWidget* grabber = QWidget::keyboardGrabber()) return widget == grabber;
        if (QWidget* focus = QApplication::focusWidget()) return widget == focus;
        return widget->isWindow();
    }

    // Walks from the widget up: each widget's handler, then its accelerator table. A modal window
    // ends the walk, so the main window's keys do not act behind a modal dialog.
    static bool Route(QWidget* start, const KeyMessage& message) {
        bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        QPointer<QWidget> widget(start);
        while (widget) {
            if (Registration* found = Find(widget.data())) {
                PreTranslateHandler handler = found->handler;  // copies: the call may change the registry
                if (handler && handler(message)) return true;
                if (!widget) return true;  // gone while handling: nothing is left to deliver to
                found = Find(widget.data());
                if (down && found) {
                    for (const Accelerator& entry : found->table) {
                        if (!MatchesAccelerator(entry, message)) continue;
                        std::function<void(unsigned)> send = found->send;
                        if (send) send(entry.command);
                        return true;
                    }
                }
            }
            if (widget->isWindow() && widget->windowModality() != Qt::NonModal) break;
            widget = widget->parentWidget();
        }
        return false;
    }

    Pending pending_;
};

KeyRouter* router = nullptr;

}  // namespace

void InstallKeyRouter() {
    if (router || !qApp) return;
    router = new KeyRouter;
    qApp->installEventFilter(router);
}

void RemoveKeyRouter() {
    if (!router) return;
    if (qApp) qApp->removeEventFilter(router);
    delete router;
    router = nullptr;
}

void SetPreTranslateHandler(QWidget* widget, PreTranslateHandler handler) {
    if (!widget) return;
    if (!handler && !Find(widget)) return;
    Register(widget).handler = std::move(handler);
}

void SetAcceleratorTable(QWidget* window, std::vector<Accelerator> table,
                         std::function<void(unsigned)> send) {
    if (!window) return;
    if (table.empty() && !Find(window)) return;
    Registration& entry = Register(window);
    entry.table = std::move(table);
    entry.send = std::move(send);
}

short GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return 0;
    uint8_t state = keyStates[virtualKey];
    return static_cast<short>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

bool IsKeyDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

void ClearKeyStates() {
    keyStates.fill(0);
}

void SendKey(QWidget* widget, int virtualKey, bool down, bool autoRepeat, unsigned modifiers) {
    if (!widget) return;
    int qtKey = 0;
    bool keypad = false;
    if (!QtKeyFromVirtualKey(virtualKey, &qtKey, &keypad)) return;
    // A modifier key is part of the modifiers while it goes down, not when it comes up.
    if (virtualKey == VK_SHIFT) modifiers = down ? (modifiers | kModShift) : (modifiers & ~kModShift);
    if (virtualKey == VK_CONTROL) modifiers = down ? (modifiers | kModCtrl) : (modifiers & ~kModCtrl);
    if (virtualKey == VK_MENU) modifiers = down ? (modifiers | kModAlt) : (modifiers & ~kModAlt);
    Qt::KeyboardModifiers mods;
    if (modifiers & kModShift) mods |= Qt::ShiftModifier;
    if (modifiers & kModCtrl) mods |= Qt::ControlModifier;
    if (modifiers & kModAlt) mods |= Qt::AltModifier;
    if (keypad) mods |= Qt::KeypadModifier;
    QString text;
    if (virtualKey >= 'A' && virtualKey <= 'Z' && !(modifiers & (kModCtrl | kModAlt))) {
        text = QChar((modifiers & kModShift) ? virtualKey : virtualKey - 'A' + 'a');
    } else if (((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE) &&
               !(modifiers & (kModCtrl | kModAlt | kModShift))) {
        text = QChar(virtualKey);
    } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9 && !(modifiers & (kModCtrl | kModAlt))) {
        text = QChar('0' + (virtualKey - VK_NUMPAD0));
    }
    QPointer<QWidget> previous = router ? router->sendTarget : nullptr;
    if (router) router->sendTarget = widget;
    // A press is checked for shortcuts first, as a typed one is; a handler may close the widget
    // there, and then no press is left to deliver.
    QPointer<QWidget> receiver(widget);
    if (down) {
        QKeyEvent check(QEvent::ShortcutOverride, qtKey, mods, text, autoRepeat);
        check.ignore();
        QApplication::sendEvent(widget, &check);
    }
    if (receiver) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, text, autoRepeat);
        QApplication::sendEvent(widget, &event);
    } else if (router) {
        router->ForgetPending();
    }
    if (router) router->sendTarget = previous;
}

}  // namespace plat
