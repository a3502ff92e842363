#pragma once
// The editor's message boxes. Every box goes through the window layer's one
// message-box function (platform/ui/message_box.h), so tests answer them.
// MessageBoxText itself is the level model's (level/services/editor_services.h):
// it reaches ShowEditorMessageBox once InstallMessageBoxServices has run.

#include <string>

// A modal information box on top of all windows, captioned with the
// program's title; the framework's answer.
int ShowEditorMessageBox(const char* text);
// The string of the id, with every "%1" replaced by the argument (null:
// nothing), in such a box.
int MessageBoxId(int stringId, const char* argument = nullptr);

// The three-button box: the text and up to three buttons captioned with the
// strings of the ids (0: no button). Returns the id of the button pressed, or
// 0 when the box is closed with Escape or its close box. 0 without a box to
// show (no user interface).
int ButtonMessageBox(const char* text, int buttonId1, int buttonId2, int buttonId3);

// The user interface's runner of the three-button box.
using ButtonBoxRunner = int (*)(const char* text, int buttonId1, int buttonId2, int buttonId3);
void SetButtonBoxRunner(ButtonBoxRunner runner);

// The format with every "%1" replaced by the argument.
std::string FormatMessageText(const char* format, const char* argument);

// EditorServices.MessageBoxText becomes ShowEditorMessageBox.
void InstallMessageBoxServices();
