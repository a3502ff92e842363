/*
 * Paints the item and check image strips at run time with QPainter and loads them into the two
 * global image lists. Each strip is a single row of 16-pixel cells, pre-filled with a mask colour
 * that the lists use for transparency. In the item strip, cells 12-23 repeat kinds 0-11 on a
 * highlight square, and cells 24 and 25 hold the view images. CreateSharedImageLists derives
 * g_highlightImageOffset from the list's count, so the offset follows the strip layout.
 */
#include "editor/ui/controls/shared_image_lists.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

ImageList g_itemImages;
ImageList g_checkImages;
int g_highlightImageOffset = 0;

namespace {

// Every cell is filled with its strip's mask colour first, so any pixel left unpainted stays
// transparent.
constexpr QRgb kItemMask = 0xFFFF00FF;
constexpr QRgb kCheckMask = 0xFFFF0000;

// One 16 x 16 picture per object or file kind, drawn with plain shapes.
void DrawItem(QPainter& p, int kind) {
    // Antialiasing is off so that edges keep exact colours and never blend into mask-coloured
    // pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0, 0, 0);
    p.setPen(ink);
    switch (kind) {
        case kImageGroup:  // closed folder
        // Group and root share the folder drawing; the root adds a red dot.
        case kImageRoot:   // open folder with a mark
            p.setBrush(QColor(240, 200, 64));
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
            if (kind == kImageRoot) {
                p.setBrush(QColor(200, 32, 32));
                p.drawEllipse(9, 7, 4, 4);
            }
            break;
        case kImageBlock: {  // cube
            p.setBrush(QColor(160, 160, 224));
            p.drawRect(2, 5, 9, 9);
            p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(5, 2), QPoint(14, 2), QPoint(11, 5)}));
            p.drawPolygon(QPolygon({QPoint(11, 5), QPoint(14, 2), QPoint(14, 11), QPoint(11, 14)}));
            break;
        }
        case kImageEntity:  // diamond
            p.setBrush(QColor(64, 176, 64));
            p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(8, 14), QPoint(1, 8)}));
            break;
        case kImageStart:  // a figure with an arrow
            p.setBrush(QColor(64, 128, 224));
            p.drawEllipse(5, 1, 4, 4);
            p.drawRect(5, 6, 4, 6);
            p.drawLine(10, 9, 14, 9);
            p.drawLine(12, 7, 14, 9);
            p.drawLine(12, 11, 14, 9);
            break;
        case kImageLight:  // bulb with rays
            p.setBrush(QColor(255, 240, 96));
            p.drawEllipse(4, 3, 7, 7);
            p.drawRect(6, 10, 3, 3);
            p.drawLine(1, 6, 2, 6);
            p.drawLine(13, 6, 14, 6);
            p.drawLine(7, 0, 7, 1);
            break;
        case kImageModel:  // a figure
            p.setBrush(QColor(200, 120, 64));
            p.drawEllipse(6, 1, 3, 3);
            p.drawRect(5, 5, 5, 5);
            p.drawLine(6, 10, 5, 14);
            p.drawLine(9, 10, 10, 14);
            break;
        case kImageSound:  // speaker
            p.setBrush(QColor(96, 96, 96));
            p.drawRect(2, 6, 3, 4);
            p.drawPolygon(QPolygon({QPoint(5, 6), QPoint(9, 2), QPoint(9, 13), QPoint(5, 10)}));
            p.drawLine(11, 5, 12, 7);
            p.drawLine(12, 8, 11, 10);
            break;
        case kImageFile:  // page with a folded corner
            p.setBrush(QColor(255, 255, 255));
            p.drawPolygon(
                QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
            p.drawLine(10, 1, 10, 4);
            p.drawLine(10, 4, 13, 4);
            break;
        case kImagePath:  // nodes joined by lines
            p.setBrush(QColor(224, 64, 224));
            p.drawLine(3, 12, 8, 4);
            p.drawLine(8, 4, 13, 11);
            p.drawRect(1, 11, 3, 3);
            p.drawRect(7, 2, 3, 3);
            p.drawRect(12, 10, 3, 3);
            break;
        case kImageMesh:  // triangles
            p.setBrush(QColor(96, 200, 200));
            p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(8, 2), QPoint(14, 14)}));
            p.drawLine(4, 8, 11, 8);
            p.drawLine(4, 8, 8, 14);
            p.drawLine(11, 8, 8, 14);
            break;
        case kImageAction:  // a script scroll
            p.setBrush(QColor(255, 248, 200));
            p.drawRect(3, 2, 10, 12);
            p.drawLine(5, 5, 11, 5);
            p.drawLine(5, 8, 11, 8);
            p.drawLine(5, 11, 9, 11);
            break;
        case kImageSavedView:  // camera
            p.setBrush(QColor(80, 80, 80));
            p.drawRect(1, 5, 10, 7);
            p.drawPolygon(QPolygon({QPoint(11, 7), QPoint(14, 5), QPoint(14, 12), QPoint(11, 10)}));
            break;
        case kImageViewFolder:  // folder with a camera lens
            p.setBrush(QColor(240, 200, 64));
            p.drawRect(1, 4, 13, 9);
            p.setBrush(QColor(80, 80, 80));
            p.drawEllipse(6, 6, 5, 5);
            break;
        // Unknown kinds leave the cell as it was: mask colour, or the highlight square.
        default:
            break;
    }
}

}  // namespace

QImage MakeItemImagesBitmap() {
    QImage strip(kItemImageCount * kItemImageWidth, 16, QImage::Format_RGB32);
    strip.fill(kItemMask);
    QPainter p(&strip);
    // normal = (26 - 2) / 2 = 12. Cells 12-23 are highlighted copies of kinds 0-11. Cells 24 and
    // 25 fail the i < 24 test, so they are drawn plain as kinds 24 and 25.
    const int normal = (kItemImageCount - 2) / 2;
    for (int i = 0; i < kItemImageCount; ++i) {
        const bool highlighted = i >= normal && i < 2 * normal;
        const int kind = highlighted ? i - normal : i;
        // save and restore undo the translation, pen and brush, so each cell starts from the same
        // painter state. For example, cell 14 is drawn at x 224 as a highlighted kind 2.
        p.save();
        p.translate(i * kItemImageWidth, 0);
        if (highlighted) {
            // The highlighted variant sits on a bright square.
            p.fillRect(0, 0, 16, 16, QColor(255, 255, 128));
            p.setPen(QColor(255, 96, 0));
            p.setBrush(Qt::NoBrush);
            // The outline is drawn at 15 so a one-pixel frame fits inside the 16-pixel cell.
            p.drawRect(0, 0, 15, 15);
        }
        DrawItem(p, kind);
        p.restore();
    }
    return strip;
}

QImage MakeCheckImagesBitmap() {
    QImage strip(2 * 16, 16, QImage::Format_RGB32);
    strip.fill(kCheckMask);
    QPainter p(&strip);
    // Cell 0 is the empty box; cell 1 is the same box with a tick two pixels wide.
    for (int i = 0; i < 2; ++i) {
        const int left = i * 16;
        p.setPen(QColor(0, 0, 0));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(left + 2, 2, 11, 11);
        if (i == 1) {
            QPen tick(QColor(0, 0, 0));
            tick.setWidth(2);
            p.setPen(tick);
            p.drawLine(left + 4, 8, left + 7, 11);
            p.drawLine(left + 7, 11, left + 11, 4);
        }
    }
    return strip;
}

void CreateSharedImageLists() {
    g_itemImages.Create(MakeItemImagesBitmap(), kItemImageWidth, kItemMask);
    g_checkImages.Create(MakeCheckImagesBitmap(), 16, kCheckMask);
    // For the 26-cell item strip this gives 12, the number of normal images that come before their
    // highlighted copies.
    g_highlightImageOffset = (g_itemImages.Count() - 2) / 2;
}

void ClearSharedImageLists() {
    g_itemImages.Clear();
    g_checkImages.Clear();
}
