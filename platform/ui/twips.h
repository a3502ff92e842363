#pragma once
#include <QRect>
#include <QSize>

class QWidget;

namespace plat {

// Forms are laid out in twips, as the form designer stored them; on screen a
// pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);

// Places a control at a position and size given in twips, relative to its
// parent (a form or a frame).
void PlaceInTwips(QWidget* control, int left, int top, int width, int height);

}  // namespace plat
