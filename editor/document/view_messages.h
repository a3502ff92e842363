#pragma once
// The renderer messages of the views and the plug-in loader: a string of the
// table with "%1" filled in, shown in the editor's topmost message box
// (MessageBoxText of the level model's services).

#include <string>

// The string's text with every "%1" replaced by the argument (null: "").
std::string FormatStringMessage(int stringId, const char* argument);
// Shows it; the message box's answer (0 without one).
int ShowStringMessage(int stringId, const char* argument = nullptr);
