/*
 * Draws each known icon with QPainter into a 16 x 16 transparent ARGB image instead of loading it.
 * Unknown ids return a null pixmap before any painting starts. Shapes use a black pen and brush
 * unless a case switches to an outline, a white fill or a red pen.
 */
#include "editor/ui/controls/icon_resources.h"

#include <QPainter>
#include <QPolygon>

QPixmap LoadIconResource(int id) {
    // The first switch filters the ids, so an image and painter are made only for icons that
    // exist.
    switch (id) {
        case kIconChooseFile:
        case kIconNew:
        case kIconRemove:
        case kIconNext:
        case kIconPrevious:
        case kIconLocalSnap:
        case kIconDeltaSnap:
        case kIconWorldSnap:
            break;
        default:
            return QPixmap();
    }
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(0, 0, 0));
    switch (id) {
        case kIconChooseFile:
            // Three small dots along row 11, at x 3, 7 and 11.
            for (int x : {3, 7, 11}) p.drawRect(x, 11, 1, 1);
            break;
        case kIconNew:
            // A white sheet with a black outline; the two lines after it mark the folded corner.
            p.setBrush(QColor(255, 255, 255));
            p.drawPolygon(
                QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(3, 14)}));
            p.drawLine(9, 1, 9, 4);
            p.drawLine(9, 4, 12, 4);
            break;
        case kIconRemove: {
            // A red 2-pixel pen for the two strokes of the cross.
            QPen pen(QColor(192, 0, 0));
            pen.setWidth(2);
            p.setPen(pen);
            p.drawLine(4, 4, 11, 11);
            p.drawLine(11, 4, 4, 11);
            break;
        }
        case kIconNext:
            p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(11, 8), QPoint(5, 13)}));
            break;
        case kIconLocalSnap:
            p.setBrush(Qt::NoBrush);
            p.drawRect(2, 2, 11, 11);
            p.drawLine(5, 10, 11, 10);
            p.drawLine(5, 4, 5, 10);
            break;
        case kIconDeltaSnap:
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 13), QPoint(2, 13)}));
            break;
        case kIconWorldSnap:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(2, 2, 11, 11);
            p.drawLine(2, 8, 13, 8);
            p.drawEllipse(5, 2, 5, 11);
            break;
        case kIconPrevious:
            p.drawPolygon(QPolygon({QPoint(10, 3), QPoint(4, 8), QPoint(10, 13)}));
            break;
    }
    // Painting is ended before the image is converted, so the pixmap holds every stroke.
    p.end();
    return QPixmap::fromImage(image);
}
