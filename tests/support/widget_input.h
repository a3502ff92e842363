#pragma once
// Scripted mouse and key input for widgets under test. Events go through the
// application's event delivery as the window system's would: a press gives
// the focus by the widget's focus policy, and a key that a widget ignores
// goes on to its parents.
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace testing_support {

void MousePress(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton);
void MouseRelease(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton);
void MouseClick(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton);
// A second click in quick succession: press, release, double-click, release.
void MouseDoubleClick(QWidget* widget, const QPoint& at);
// A move with the buttons held (none by default).
void MouseMove(QWidget* widget, const QPoint& at, Qt::MouseButtons held = Qt::NoButton);

// A key going down and up at the widget, with its text.
void KeyClick(QWidget* widget, int qtKey, const QString& text = QString(),
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character as a key click with its text.
void TypeText(QWidget* widget, const QString& text);
// A key typed as the window system delivers it: the shortcut check goes to
// the widget with the focus, then the press and the release each go to the
// widget that has the focus by then, or to the active window (handling the
// check may have closed the first one). Nothing without either.
void TypeKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Shows the widget's window, makes it active and gives the widget the focus.
void FocusWidget(QWidget* widget);

// Handles what is queued (posted messages included) until nothing is left.
void PumpEvents();
// Runs the event loop for about the given time (timers fire).
void PumpFor(int milliseconds);
// Runs the event loop until the condition holds (true) or the time is up (false).
bool PumpUntil(const std::function<bool()>& done, int milliseconds);

}  // namespace testing_support
