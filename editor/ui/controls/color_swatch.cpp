/*
 * Draws a push-button swatch filled with a COLORREF colour. paintEvent records the pressed and
 * focus states and the widget rectangle, then Draw paints a black-outlined fill and nested
 * one-pixel frames that give raised, focused or sunken edges. SetColor repaints at once, but only
 * when the colour changes.
 */
#include "editor/ui/controls/color_swatch.h"

#include <QPainter>

#include "editor/ui/controls/shared_drawing.h"
#include "platform/ui/color_dialog.h"

namespace {

// A frame one pixel wide: top and left in one colour, bottom and right in
// the other; the rectangle then shrinks by a pixel.
void Frame(QPainter& p, QRect* r, const QColor& topLeft, const QColor& bottomRight) {
    // An empty rectangle draws nothing and does not shrink further.
    if (r->width() <= 0 || r->height() <= 0) return;
    p.setPen(topLeft);
    p.drawLine(r->left(), r->top(), r->right(), r->top());
    p.drawLine(r->left(), r->top(), r->left(), r->bottom());
    p.setPen(bottomRight);
    p.drawLine(r->left(), r->bottom(), r->right(), r->bottom());
    p.drawLine(r->right(), r->top(), r->right(), r->bottom());
    // Each frame takes one ring of pixels, so later frames nest inside it.
    r->adjust(1, 1, -1, -1);
}

}  // namespace

CColorSwatch::CColorSwatch(QWidget* parent) : QAbstractButton(parent) {
    InitSharedDrawing();
    setFocusPolicy(Qt::StrongFocus);
}

void CColorSwatch::SetColor(uint32_t color) {
    if (color == color_) return;
    color_ = color;
    repaint();
}

void CColorSwatch::paintEvent(QPaintEvent*) {
    // The state is stored in fields so that Draw paints from what Qt reported at paint time.
    pressed_ = isDown();
    focus_ = hasFocus();
    itemRect_ = rect();
    QPainter painter(this);
    Draw(painter);
}

void CColorSwatch::Draw(QPainter& p) {
    QRect r = itemRect_;
    // itemRect_ starts at top 0, so this skips drawing when the height is zero or less.
    if (r.bottom() + 1 <= 0) return;
    p.setPen(QColor(0, 0, 0));
    p.setBrush(plat::ColorFromColorRef(color_));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QColor white(255, 255, 255), black(0, 0, 0);
    // Unfocused and raised, a 20 by 20 swatch gets two rings and shows 16 by 16 of colour; focused
    // and raised, it gets three rings and shows 14 by 14.
    if (focus_) {
        Frame(p, &r, black, black);
        if (!pressed_) Frame(p, &r, white, black);
    } else {
        Frame(p, &r, white, black);
    }
    // The last ring is all shadow when pressed (sunken), and light top-left with shadow
    // bottom-right when not (raised).
    if (pressed_)
        Frame(p, &r, g_clrBtnShadow, g_clrBtnShadow);
    else
        Frame(p, &r, g_clrLight, g_clrBtnShadow);
}
