#pragma once
// Input through a real X server, for the suites' real-X tests. xdotool makes
// the events in the server (once it has returned, the server has sent them);
// the application still has to read and handle them, which on a loaded
// machine can take seconds. So a test waits for what the input brings about,
// never for a fixed time, and its limits are generous: a limit only costs
// time when the test fails anyway.
#include <string>

class QWidget;

namespace testing_support {

// The limit of a real-X test's waits.
constexpr int kRealXWaitMs = 60000;

// The xcb platform, and xdotool to send input through the server.
bool HaveRealX();

// Runs xdotool with the arguments; true when it succeeded.
bool Xdotool(const std::string& arguments);

// Raises the widget's window and makes it the active one; true once the
// server shows it and has given it the keyboard focus (Qt has heard so), so
// that keys sent through the server reach it.
bool ActivateWindow(QWidget* widget);

// How many key and mouse button releases the window system has delivered to
// the application's windows so far.
int DeliveredReleases();

// Types the key (an xdotool key name) into the focused window and waits
// until the application has been delivered its press. For a key that may
// close its window, whose release then finds none.
bool KeyDelivered(const std::string& key);

// Runs xdotool with the arguments and waits until the application has been
// delivered the releases of the keys or buttons the command sends (a press
// comes before its release), then handles what that input posted. True when
// xdotool succeeded and the input was handled.
bool XdotoolHandled(const std::string& arguments, int releases);

}  // namespace testing_support
