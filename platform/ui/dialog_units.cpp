/*
 * Converts dialog units to pixels using base units measured from a font. BaseUnitsOf measures the
 * font, and every conversion divides by 4 across and 8 down through MulDiv's rounding, so all the
 * calls for one dialog must be given the same base.
 */
#include "platform/ui/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace plat {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // Widened to 64 bits so the product cannot overflow before the division. Example: MulDiv(7, 6,
    // 4) = (42 + 2) / 4 = 11, and MulDiv(-7, 6, 4) = (-42 - 2) / 4 = -11.
    long long product = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    // Letters 312 pixels wide give (312 / 26 + 1) / 2 = 6. Both values are clamped to 1 so that no
    // conversion collapses to zero.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // (width / 26 + 1) / 2: the average of 52 letters, rounded.
    return DialogBaseUnits{std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return MulDiv(units, base.x, 4);
}
// With the default base 13, 12 units give (156 + 4) / 8 = 20 pixels.
int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return MulDiv(units, base.y, 8);
}

QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base) {
    return QRect(DialogUnitsToPixelsX(units.x(), base), DialogUnitsToPixelsY(units.y(), base),
                 DialogUnitsToPixelsX(units.width(), base), DialogUnitsToPixelsY(units.height(), base));
}

QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base) {
    return QSize(DialogUnitsToPixelsX(units.width(), base), DialogUnitsToPixelsY(units.height(), base));
}

void PlaceInDialogUnits(QWidget* control, int x, int y, int width, int height, DialogBaseUnits base) {
    control->setGeometry(DialogUnitsToPixels(QRect(x, y, width, height), base));
}

}  // namespace plat
