#pragma once
// Dialog templates give positions and sizes in dialog units: a quarter of the
// dialog font's average character width across, an eighth of its height down.
// A dialog takes its base units from the font that draws it, as the system
// did: the programs' dialogs were laid out for "MS Sans Serif" 8, and the
// font that stands in for it here is wider, so cells measured in a fixed
// 6 x 13 would cut their captions.
#include <QRect>
#include <QSize>

class QFont;
class QWidget;

namespace plat {

struct DialogBaseUnits {
    int x;  // average character width in pixels
    int y;  // character height in pixels
};

inline constexpr DialogBaseUnits kMsSansSerif8BaseUnits{6, 13};

// The base units of a font, worked out as the system did for a dialog font:
// the average width of the 52 letters "A".."Z", "a".."z" rounded to the
// nearest pixel, and the font's height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to pixels, rounded to the nearest pixel (halves away from 0).
int DialogUnitsToPixelsX(int units, DialogBaseUnits base = kMsSansSerif8BaseUnits);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base = kMsSansSerif8BaseUnits);
QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base = kMsSansSerif8BaseUnits);
QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base = kMsSansSerif8BaseUnits);

// Places a control at a position and size in dialog units, relative to its
// dialog's client area.
void PlaceInDialogUnits(QWidget* control, int x, int y, int width, int height,
                        DialogBaseUnits base = kMsSansSerif8BaseUnits);

}  // namespace plat
