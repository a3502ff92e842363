/*
 * Converts form coordinates from twips to pixels, rounding each value on its own, and places
 * controls with them.
 */
#include "platform/ui/twips.h"

#include <QWidget>

namespace plat {

// Example: 22 twips give (22 + 7) / 15 = 1 pixel, 7 give 0, 8 give 1 and -8 give -1.
int TwipsToPixels(int twips) {
    // Round half away from zero so negative offsets mirror positive ones.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QSize TwipsSize(int width, int height) {
    return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceInTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsRect(left, top, width, height));
}

}  // namespace plat
