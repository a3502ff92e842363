/*
 * Holds the three tool-bar definitions as static tables and paints each bar's button images into
 * one strip at run time. FindToolBarResource looks a bar up by its id. MakeToolBarBitmap counts
 * the buttons that are not separators, fills a strip of that many 16-by-15 cells with the mask
 * colour, and has DrawButton paint each picture into its cell in bar order. Arrow, Page and Box
 * are small drawing pieces that DrawButton shares. The painter state is saved and restored around
 * each cell, so pen, brush and offset do not carry over from one image to the next.
 */
#include "editor/ui/controls/tool_bar_resources.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// One entry per bar, with buttons in bar order; a {0, nullptr} entry is a separator and gets no
// image. The image index of a button is its position with separators skipped: the file bar has 10
// entries and 2 separators, so 8 images and a strip 128 pixels wide; the edit bar has 19 entries,
// 5 separators and 14 images; the view bar has 8 entries, 1 separator and 7 images.
const ToolBarResource kResources[] = {
    {kFileToolBar,
     {{57600, "New"},
      {57601, "Open"},
      {57603, "Save"},
      {0, nullptr},
      {57634, "Copy"},
      {57637, "Paste"},
      {57643, "Undo"},
      {0, nullptr},
      {32796, "Build"},
      {32797, "Run"}}},
    {kEditToolBar,
     {{33000, "Select None"},
      {0, nullptr},
      {32817, "Object Select"},
      {32818, "Object Move"},
      {32819, "Object Rotate"},
      {32820, "Object Scale"},
      {0, nullptr},
      {32821, "Vertex Move"},
      {32822, "Edge Move"},
      {32823, "Face Move"},
      {0, nullptr},
      {32784, "Add Object"},
      {32811, "Delete Object"},
      {0, nullptr},
      {169, "Snap"},
      {0, nullptr},
      {32786, "Restrict XYZ"},
      {32787, "Restrict XYZ"},
      {32788, "Restrict XYZ"}}},
    {kViewToolBar,
     {{32824, "Eye Move"},
      {32825, "Eye Rotate"},
      {32826, "Eye Zoom"},
      {32931, "Camera Move"},
      {32827, "Walk-Thru"},
      {0, nullptr},
      {32870, "Scope Up"},
      {32871, "Scope Down"}}},
};

// Outline colour, set as the pen at the start of every button.
const QColor kInk(0, 0, 0);

// Draws a line with a two-stroke head at `to`. Each stroke runs 3 pixels back from the tip, turned
// about 0.83 radians (2.5 / 3) to either side of the line's direction.
void Arrow(QPainter& p, QPoint from, QPoint to) {
    p.drawLine(from, to);
    // Worked example: from (7,7) to (13,7) the angle is 0. That gives tips at (13 - round(3·cos
    // 0.83), 7 ∓ round(3·sin 0.83)) = (11,5) and (11,9).
    const double angle = std::atan2(double(to.y() - from.y()), double(to.x() - from.x()));
    for (double side : {2.5, -2.5}) {
        const QPoint tip(to.x() - int(std::lround(3 * std::cos(angle + side / 3))),
                         to.y() - int(std::lround(3 * std::sin(angle + side / 3))));
        p.drawLine(to, tip);
    }
}

// A white-filled rectangle. The brush stays white afterwards, so later shapes in the same case are
// also white-filled unless the brush is set again.
void Page(QPainter& p, int x, int y, int w, int h) {
    p.setBrush(Qt::white);
    p.drawRect(x, y, w, h);
}

// The 9-by-8 solid at (3,4) shared by the vertex, edge and face pictures, so that only the marked
// part differs between them.
void Box(QPainter& p, const QColor& fill) {
    p.setBrush(fill);
    p.drawRect(3, 4, 9, 8);
}

// Paints one 15-pixel-high picture for a command id in cell coordinates; the caller has already
// shifted the painter to the cell. The pen and brush are reset first, because Page and the fill
// colours change the brush and each case relies on starting from an ink outline with no fill.
void DrawButton(QPainter& p, int32_t id) {
    p.setPen(kInk);
    p.setBrush(Qt::NoBrush);
    switch (id) {
        case 57600:  // New: a blank page
            Page(p, 3, 1, 9, 12);
            break;
        case 57601:  // Open: an open folder
            p.setBrush(QColor(240, 200, 64));
            p.drawRect(1, 4, 11, 8);
            p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 12), QPoint(1, 12)}));
            break;
        case 57603:  // Save: a disk
            p.setBrush(QColor(64, 64, 160));
            p.drawRect(2, 1, 11, 12);
            p.setBrush(Qt::white);
            p.drawRect(4, 2, 7, 4);
            break;
        case 57634:  // Copy: two pages
            Page(p, 1, 1, 7, 9);
            Page(p, 6, 4, 7, 9);
            break;
        case 57637:  // Paste: a clipboard and a page
            p.setBrush(QColor(176, 128, 64));
            p.drawRect(1, 2, 9, 11);
            Page(p, 6, 5, 7, 8);
            break;
        case 57643:  // Undo: an arrow turning back
            // QPainter angles are in sixteenths of a degree, so 180 * 16 is the upper half of the
            // ellipse, drawn counter-clockwise from 3 o'clock.
            p.drawArc(3, 3, 10, 9, 0, 180 * 16);
            Arrow(p, QPoint(3, 8), QPoint(3, 11));
            break;
        case 32796:  // Build: bricks
            p.setBrush(QColor(192, 80, 48));
            p.drawRect(1, 3, 6, 4);
            p.drawRect(7, 3, 6, 4);
            p.drawRect(4, 8, 6, 4);
            break;
        case 32797:  // Run: a play mark
            p.setBrush(QColor(32, 160, 32));
            p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(12, 7), QPoint(4, 12)}));
            break;
        case 33000:  // Select None: a dashed frame
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.drawRect(2, 2, 11, 10);
            break;
        case 32817:  // Object Select: the arrow cursor
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(4, 12), QPoint(7, 9), QPoint(11, 9)}));
            break;
        case 32818:  // Object Move: four ways
            Arrow(p, QPoint(7, 7), QPoint(7, 1));
            Arrow(p, QPoint(7, 7), QPoint(7, 13));
            Arrow(p, QPoint(7, 7), QPoint(1, 7));
            Arrow(p, QPoint(7, 7), QPoint(13, 7));
            break;
        case 32819:  // Object Rotate: a turning arrow
            p.drawArc(2, 2, 11, 10, 90 * 16, 270 * 16);
            Arrow(p, QPoint(7, 2), QPoint(10, 2));
            break;
        case 32820:  // Object Scale: a small and a large square
            p.drawRect(1, 8, 4, 4);
            p.drawRect(5, 1, 8, 8);
            break;
        case 32821:  // Vertex Move: a corner marked
            Box(p, QColor(224, 224, 224));
            p.setBrush(QColor(200, 32, 32));
            p.drawRect(10, 2, 3, 3);
            break;
        case 32822:  // Edge Move: an edge marked
            Box(p, QColor(224, 224, 224));
            p.setPen(QPen(QColor(200, 32, 32), 2));
            p.drawLine(12, 4, 12, 12);
            break;
        case 32823:  // Face Move: a face filled
            Box(p, QColor(200, 32, 32));
            break;
        case 32784:  // Add Object: a plus
            p.setPen(QPen(QColor(32, 128, 32), 3));
            p.drawLine(7, 2, 7, 12);
            p.drawLine(2, 7, 12, 7);
            break;
        case 32811:  // Delete Object: a cross
            p.setPen(QPen(QColor(200, 32, 32), 2));
            p.drawLine(3, 3, 11, 11);
            p.drawLine(11, 3, 3, 11);
            break;
        case 169:  // the snap bar's place
            p.drawLine(2, 7, 12, 7);
            break;
        case 32786:  // Restrict XYZ: both screen axes
            Arrow(p, QPoint(1, 7), QPoint(13, 7));
            Arrow(p, QPoint(7, 13), QPoint(7, 1));
            break;
        case 32787:  // the horizontal axis only
            Arrow(p, QPoint(1, 7), QPoint(13, 7));
            break;
        case 32788:  // the vertical axis only
            Arrow(p, QPoint(7, 13), QPoint(7, 1));
            break;
        // The two eye buttons share the eye drawing. Only the mark below it depends on the id: a
        // straight arrow for move, or a three-quarter arc for rotate.
        case 32824:  // Eye Move: an eye and an arrow
        case 32825:  // Eye Rotate: an eye and a turn
            p.setBrush(Qt::white);
            p.drawEllipse(1, 2, 9, 6);
            p.setBrush(kInk);
            p.drawEllipse(4, 4, 2, 2);
            if (id == 32824)
                Arrow(p, QPoint(4, 12), QPoint(14, 12));
            else
                p.drawArc(7, 7, 7, 6, 0, 270 * 16);
            break;
        case 32826:  // Eye Zoom: a magnifier
            p.setBrush(Qt::white);
            p.drawEllipse(1, 1, 8, 8);
            p.setPen(QPen(kInk, 2));
            p.drawLine(8, 8, 13, 13);
            break;
        case 32931:  // Camera Move: a camera
            p.setBrush(QColor(80, 80, 80));
            p.drawRect(1, 4, 9, 7);
            p.drawPolygon(QPolygon({QPoint(10, 6), QPoint(14, 4), QPoint(14, 11), QPoint(10, 9)}));
            break;
        case 32827:  // Walk-Thru: a walking figure
            p.drawEllipse(6, 0, 3, 3);
            p.drawLine(7, 4, 7, 9);
            p.drawLine(7, 9, 4, 13);
            p.drawLine(7, 9, 10, 13);
            p.drawLine(4, 6, 11, 6);
            break;
        case 32870:  // Scope Up
            p.drawLine(2, 2, 12, 2);
            Arrow(p, QPoint(7, 13), QPoint(7, 4));
            break;
        case 32871:  // Scope Down
            p.drawLine(2, 12, 12, 12);
            Arrow(p, QPoint(7, 1), QPoint(7, 10));
            break;
        // An id with no picture leaves its cell in the mask colour, so the button shows as
        // transparent.
        default:
            break;
    }
}

}  // namespace

// Linear search of the static table. The pointer refers to static storage and stays valid for the
// program's lifetime.
const ToolBarResource* FindToolBarResource(int id) {
    for (const ToolBarResource& resource : kResources)
        if (resource.id == id) return &resource;
    return nullptr;
}

// The image count must match the index used when drawing (separators skipped in both loops);
// otherwise buttons would take the wrong cells.
QImage MakeToolBarBitmap(int id) {
    const ToolBarResource* resource = FindToolBarResource(id);
    if (!resource) return QImage();
    int images = 0;
    for (const ToolBarResourceButton& button : resource->buttons)
        if (button.commandId != 0) ++images;
    // For the file bar this is 8 × 16 = 128 by 15 pixels. An empty button list would give a
    // zero-width image.
    QImage strip(images * kToolBarImageWidth, kToolBarImageHeight, QImage::Format_RGB32);
    // Every pixel that is not drawn keeps the mask colour and so reads as transparent.
    strip.fill(kToolBarMaskColor);
    QPainter p(&strip);
    // Without antialiasing, edges are not blended with the magenta background. A blended pixel
    // would match neither the mask colour nor the drawn colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    int index = 0;
    for (const ToolBarResourceButton& button : resource->buttons) {
        if (button.commandId == 0) continue;
        // Saving and restoring resets the translation as well, so each cell is offset from the
        // strip's origin and the offsets do not add up.
        p.save();
        p.translate(index++ * kToolBarImageWidth, 0);
        DrawButton(p, button.commandId);
        p.restore();
    }
    return strip;
}
