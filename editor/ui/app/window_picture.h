#pragma once
// The picture a script asks of the editor: with "-screenshot=<file>" on the
// command line the editor opens the level as usual, draws its main window
// with the four views into a PNG file once start-up has finished, and ends
// (a newcomer without a display sees the editor's work that way).

#include <string>
#include <vector>

class QWidget;

// The file of the last "-screenshot=<file>" argument; empty when there is
// none (or its file name is empty).
std::string ScreenshotOption(const std::vector<std::string>& arguments);

// Draws the window with everything in it (pending layout and paint events
// delivered first) and writes it as a PNG file. False, with the reason on
// standard error, when the file cannot be written.
bool SaveWindowPicture(QWidget* window, const std::string& path);
