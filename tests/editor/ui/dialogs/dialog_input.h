#pragma once
// Input posted to a dialog's controls as the window system would deliver it:
// mouse clicks and key strokes go into the event queue and are handled when
// the loop runs.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

namespace dialog_input {

inline void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A left click in the middle of the control.
inline void PostClick(QWidget* control) {
    const QPointF at = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    Pump();
}

inline void PostKey(QWidget* control, int key, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Each character as a key stroke with its text.
inline void PostTyping(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        int key = c.toUpper().unicode();
        if (c == '-') key = Qt::Key_Minus;
        if (c == ' ') key = Qt::Key_Space;
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        PostKey(control, key, QString(c), modifiers);
    }
    Pump();
}

// Ctrl+A and Delete: the edit is empty.
inline void PostClear(QWidget* edit) {
    PostKey(edit, Qt::Key_A, QString(), Qt::ControlModifier);
    PostKey(edit, Qt::Key_Delete);
    Pump();
}

}  // namespace dialog_input
