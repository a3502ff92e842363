#include "editor/ui/controls/icon_resources.h"

#include <QPainter>
#include <QPolygon>

QPixmap LoadIconResource(int id) {
    if (id != kIconChooseFile && id != kIconNew && id != kIconRemove && id != kIconNext &&
        id != kIconPrevious)
        return QPixmap();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(0, 0, 0));
    switch (id) {
        case kIconChooseFile:
            for (int x : {3, 7, 11}) p.drawRect(x, 11, 1, 1);
            break;
        case kIconNew:
            p.setBrush(QColor(255, 255, 255));
            p.drawPolygon(
                QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(3, 14)}));
            p.drawLine(9, 1, 9, 4);
            p.drawLine(9, 4, 12, 4);
            break;
        case kIconRemove: {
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
        case kIconPrevious:
            p.drawPolygon(QPolygon({QPoint(10, 3), QPoint(4, 8), QPoint(10, 13)}));
            break;
    }
    p.end();
    return QPixmap::fromImage(image);
}
