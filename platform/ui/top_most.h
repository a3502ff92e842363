#pragma once
// Windows that stay above all others.

class QWidget;

namespace plat {

// Keeps the window above all other windows (or stops doing so), without
// moving or sizing it; a shown window stays shown.
void SetTopMost(QWidget* window, bool topMost = true);
bool IsTopMost(const QWidget* window);

}  // namespace plat
