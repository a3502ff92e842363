/*
 * Builds Qt mouse and key events by hand and passes them straight to widgets with sendEvent, so
 * each one is handled before the call returns. The mouse calls share one record of held buttons,
 * so a press followed by a release carries the button state a real sequence would. TypeKey looks
 * up the receiver again before each step, because handling an event may move the focus or close a
 * window. The Pump helpers then run queued work: for a fixed number of passes, for a set time, or
 * until a condition holds.
 */
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

namespace testing_support {

namespace {

// Set by presses and cleared by releases. A press's event therefore includes its own button in the
// held state, and a release's event no longer does.
Qt::MouseButtons gHeld;

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void MousePress(QWidget* widget, const QPoint& at, Qt::MouseButton button) {
    // The window system gives the focus on a press: to the widget, or the
    // nearest parent, that takes the focus by clicks.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // Stops at the first enabled widget that accepts click focus. If that widget already has
        // the focus, it is left alone so no extra focus events are sent.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            if (!w->hasFocus()) w->setFocus(Qt::MouseFocusReason);
            break;
        }
        // The search never goes past the widget's own window into a parent window.
        if (w->isWindow()) break;
    }
    gHeld |= button;
    SendMouse(widget, QEvent::MouseButtonPress, at, button, gHeld);
}

void MouseRelease(QWidget* widget, const QPoint& at, Qt::MouseButton button) {
    gHeld &= ~Qt::MouseButtons(button);
    SendMouse(widget, QEvent::MouseButtonRelease, at, button, gHeld);
}

void MouseClick(QWidget* widget, const QPoint& at, Qt::MouseButton button) {
    MousePress(widget, at, button);
    MouseRelease(widget, at, button);
}

void MouseDoubleClick(QWidget* widget, const QPoint& at) {
    MouseClick(widget, at);
    // The double-click reports the left button as held, as a real second press would. The
    // MouseRelease after it clears the button again.
    gHeld |= Qt::LeftButton;
    SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, gHeld);
    MouseRelease(widget, at);
}

void MouseMove(QWidget* widget, const QPoint& at, Qt::MouseButtons held) {
    SendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

void KeyClick(QWidget* widget, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Qt key codes for letters equal the upper-case Unicode values, so 'a' gives 0x41, which
        // is Qt::Key_A.
        int key = c.toUpper().unicode();
        if (c == ',') key = Qt::Key_Comma;
        if (c == '.') key = Qt::Key_Period;
        if (c == '-') key = Qt::Key_Minus;
        KeyClick(widget, key, QString(c));
    }
}

namespace {

QWidget* KeyReceiver() {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

}  // namespace

void TypeKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    QWidget* widget = KeyReceiver();
    if (!widget) return;
    QKeyEvent check(QEvent::ShortcutOverride, qtKey, modifiers);
    // The check starts out ignored. A widget that accepts it claims the key before any shortcut
    // does.
    check.ignore();
    QApplication::sendEvent(widget, &check);
    // Looked up again because the check may have moved the focus or closed the window. If there is
    // no receiver, the step is skipped.
    if ((widget = KeyReceiver())) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(widget, &press);
    }
    if ((widget = KeyReceiver())) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
        QApplication::sendEvent(widget, &release);
    }
}

void FocusWidget(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    // Makes Qt treat the window as active without waiting for the window system to confirm it, for
    // example when running offscreen.
    QApplication::setActiveWindow(window);
    PumpEvents();
    widget->setFocus(Qt::OtherFocusReason);
    PumpEvents();
}

void PumpEvents() {
    // Five passes, so that events posted while earlier ones were being handled are handled too. A
    // longer chain stays in the queue.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps an idle loop from running the processor at full speed.
        QThread::msleep(1);
    }
    PumpEvents();
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is tested before the clock, so a condition that already holds returns true
        // even with a zero limit.
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testing_support
