#pragma once
// Numeric messages posted to a widget, as they were posted to a window
// handle: a control tells its parent about changes by posting a message
// that the parent chose, and the parent handles it after the control's own
// event, in posting order. A widget takes posted messages once it has a
// message handler (every DialogBase has one, handed to OnMessage).
//
// These calls belong to the widget's own thread; other threads post
// through the port of the widget's MessageWindow.
#include <cstdint>

#include "platform/ui/posted_message.h"

class QWidget;

namespace plat {

// Gives the widget a handler for the messages posted to it, replacing the
// one it had (messages already queued go to the new one). The handler goes
// with the widget. Returns the widget's message window.
MessageWindow* SetMessageHandler(QWidget* window, MessageHandler handler);

// The widget's message window, or null when it takes no posted messages.
MessageWindow* FindMessageWindow(const QWidget* window);

// Posts the message to the widget; false (nothing queued) when the widget is
// null or takes no posted messages.
bool PostToWindow(const QWidget* window, unsigned id, uintptr_t wParam = 0, intptr_t lParam = 0);

// The messages already posted to the widget are handled now, or dropped;
// nothing for a widget that takes no posted messages.
void HandlePostedMessages(const QWidget* window);
void DropPostedMessages(const QWidget* window);

}  // namespace plat
