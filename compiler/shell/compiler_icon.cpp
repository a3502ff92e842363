/*
 * Draws the compiler's icon with QPainter. It draws three quadrilaterals, the front, top and side
 * faces of a block, on a 16-unit grid scaled to the pixmap. Each face has its own shade of blue
 * under a dark outline, and the icon holds a 32-pixel and a 16-pixel version.
 */
#include "compiler/shell/compiler_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A block in perspective: the compiler turns blocks into a level.
QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One grid unit. At 32 pixels, s = 2, so the front corner (2, 5) lands at (4, 10).
    const qreal s = size / 16.0;
    const QPointF front[] = {{2 * s, 5 * s}, {11 * s, 5 * s}, {11 * s, 14 * s}, {2 * s, 14 * s}};
    const QPointF top[] = {{2 * s, 5 * s}, {5 * s, 2 * s}, {14 * s, 2 * s}, {11 * s, 5 * s}};
    const QPointF side[] = {{11 * s, 5 * s}, {14 * s, 2 * s}, {14 * s, 11 * s}, {11 * s, 14 * s}};
    // The outline width scales too, giving 1.2 pixels at size 32.
    painter.setPen(QPen(QColor(0, 0, 64), s * 0.6));
    painter.setBrush(QColor(64, 112, 192));
    painter.drawPolygon(front, 4);
    painter.setBrush(QColor(128, 168, 232));
    painter.drawPolygon(top, 4);
    painter.setBrush(QColor(32, 72, 144));
    painter.drawPolygon(side, 4);
    return pixmap;
}

}  // namespace

QIcon CompilerIcon() {
    QIcon icon;
    icon.addPixmap(DrawIcon(32));
    icon.addPixmap(DrawIcon(16));
    return icon;
}
