#pragma once
// A window that a command closes may be the very window an input event is
// being delivered to: a key typed in Object Properties runs New, and New
// closes the level with its windows. Qt (the window system's side of it
// above all) still uses that window until the delivery returns, so it is
// hidden at once and deleted when the event loop has control again.

class QWidget;

namespace plat {

// Hides the widget now and deletes it once the current event has been
// delivered. Its owner forgets it at once; what the window held of the
// document it must have let go before.
void DeleteWindowLater(QWidget* window);

}  // namespace plat
