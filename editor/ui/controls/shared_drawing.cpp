/*
 * Holds the five shared colours and their one-pixel pens as globals. InitSharedDrawing fills them
 * on its first call and sets gReady. FreeSharedDrawing resets the pens and clears the flag, so the
 * next InitSharedDrawing reads the colours again.
 */
#include "editor/ui/controls/shared_drawing.h"

#include <QApplication>
#include <QPalette>

QColor g_clrBtnHilight;
QColor g_clrLight;
QColor g_clrBtnFace;
QColor g_clrBtnShadow;
QColor g_clrDkShadow;

QPen g_penBtnHilight;
QPen g_penLight;
QPen g_penBtnFace;
QPen g_penBtnShadow;
QPen g_penDkShadow;

namespace {

bool gReady = false;

// Each shared pen is a solid line one pixel wide.
QPen SolidPen(const QColor& color) {
    QPen pen(color);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

}  // namespace

void InitSharedDrawing() {
    if (gReady) return;
    // Without an application the classic system colours stand in.
    const QPalette palette = QApplication::instance() ? QApplication::palette() : QPalette();
    const bool classic = !QApplication::instance();
    // The palette roles Light, Midlight, Button, Dark and Shadow stand for highlight, light, face,
    // shadow and dark shadow.
    g_clrBtnHilight = classic ? QColor(255, 255, 255) : palette.color(QPalette::Light);
    g_clrLight = classic ? QColor(223, 223, 223) : palette.color(QPalette::Midlight);
    g_clrBtnFace = classic ? QColor(192, 192, 192) : palette.color(QPalette::Button);
    g_clrBtnShadow = classic ? QColor(128, 128, 128) : palette.color(QPalette::Dark);
    g_clrDkShadow = classic ? QColor(0, 0, 0) : palette.color(QPalette::Shadow);
    g_penBtnHilight = SolidPen(g_clrBtnHilight);
    g_penLight = SolidPen(g_clrLight);
    g_penBtnFace = SolidPen(g_clrBtnFace);
    g_penBtnShadow = SolidPen(g_clrBtnShadow);
    g_penDkShadow = SolidPen(g_clrDkShadow);
    gReady = true;
}

bool IsSharedDrawingReady() {
    return gReady;
}

void FreeSharedDrawing() {
    // Only the pens are reset. The colours keep their values until the next InitSharedDrawing
    // overwrites them.
    g_penBtnHilight = g_penLight = g_penBtnFace = g_penBtnShadow = g_penDkShadow = QPen();
    gReady = false;
}
