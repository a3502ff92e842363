#pragma once
// SIGTERM and SIGINT end a program the way its close box does: the window
// is closed on the user-interface thread (so it saves what it saves when
// the user closes it), not killed on the spot. Qt-free.

class QWidget;

namespace plat {

// From now on SIGTERM and SIGINT close the window; once the window is gone
// (or when it is null) they quit the application's event loop. Calling it
// again hands the signals to another window. False when the handlers could
// not be installed.
bool CloseOnTerminationSignal(QWidget* window);

// Gives SIGTERM and SIGINT their previous handlers back.
void StopClosingOnTerminationSignal();

}  // namespace plat
