#pragma once
// The message boxes of the resource code: string-table texts shown through
// the window layer's one message-box function, so tests can answer them.

#include <string>

// The text of a string id with every "%1" replaced by the argument.
std::string FormatStringId(int id, const char* argument);
// An information box with that text; returns the window layer's answer.
int ResourceMessageBox(int id, const char* argument);
// A question whose two buttons are the string ids given (OK and Cancel
// standing for them); returns the id of the pressed button, 0 when the box
// was closed without one.
int ResourceQuestionBox(const std::string& text, int firstButton, int secondButton);
