#pragma once
// Dialog templates give positions and sizes in dialog units: a quarter of the
// dialog font's average character width across, an eighth of its height down.
// The programs' dialogs were laid out for "MS Sans Serif" 8, so its base units
// are used whatever font draws the dialog here, and the dialogs keep their
// proportions.
#include <QRect>
#include <QSize>

class QWidget;

namespace plat {

struct DialogBaseUnits {
    int x;  // average character width in pixels
    int y;  // character height in pixels
};

inline constexpr DialogBaseUnits kMsSansSerif8BaseUnits{6, 13};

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
