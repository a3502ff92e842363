/*
 * Draws and drives a vertical scroll bar whose thumb alone can be dragged. SetRange turns total,
 * page and position into thumb pixels (the computed size, a shown size of at least kMinThumb, and
 * the top) and a pixels-per-unit factor, all kept in members. resizeEvent only stores the new
 * size, so the thumb's pixels are recomputed by SetRange, and its top also by Drag. A left press
 * on the thumb records the grab point, moves then run Drag, which turns the thumb's top back into
 * a position and posts it to the parent, and a release ends the drag.
 */
#include "editor/ui/controls/thin_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/ui/controls/shared_drawing.h"
#include "platform/ui/control_id.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/window_messages.h"

// Not read in this file; a bar's own width comes from Create's rect or from a resize.
int thinScrollBarWidth = 6;

namespace {

// Adds a half and truncates, kept inside what an int holds.
int Round(double value) {
    // Adding a half and truncating rounds halves up for positive values (2.5 gives 3), but toward
    // zero for negative ones (-2.7 gives -2). Because the comparisons are negated, a NaN fails
    // both of them and gives the int minimum.
    const double r = std::trunc(value + 0.5);
    if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(r < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace

CThinScrollBar::CThinScrollBar(QWidget* parent) : QWidget(parent) {
    InitSharedDrawing();
    // Gives the bar the same id -1 that Create sets.
    plat::SetControlId(this, -1);
}

// Fails only for a null parent, and reads only the WS_VISIBLE bit of style. The size is taken from
// rect at once because SetRange scales by barHeight_, which would otherwise stay 0 until a resize
// event arrives.
bool CThinScrollBar::Create(QWidget* parent, const QRect& rect, uint32_t style) {
    if (!parent) return false;
    setParent(parent);
    plat::SetControlId(this, -1);
    setGeometry(rect);
    barWidth_ = rect.width();
    barHeight_ = rect.height();
    setVisible((style & plat::WS_VISIBLE) != 0);
    return true;
}

// Example on a 200-pixel bar: total 100, page 20 and position 90 give position 79 (total - page -
// 1). thumbSize_ is 20/100*200 = 40 and thumbTop_ is 79/100*200 = 158. Since 158 + 40 ≤ 200, the
// top stays. pixelsPerUnit_ is 2.
void CThinScrollBar::SetRange(int32_t total, int32_t page, int32_t position) {
    if (page < 0) page = 0;
    // A page larger than the total makes the total equal the page, so the thumb fills the bar.
    total = std::max(total, page);
    // A position given by the program may lie anywhere a drag can take it
    // (up to total - page - 1), so that content scrolled past the first
    // page keeps its thumb where it is.
    if (int64_t(position) >= int64_t(total) - page) position = total - page - 1;
    // This is needed after the clamp above too: when total equals page, total - page - 1 is -1.
    if (position < 0) position = 0;
    total_ = total;
    page_ = page;
    position_ = position;
    // The values are stored but the thumb members keep their old values; paintEvent then draws no
    // thumb at all.
    if (total == 0 || page == 0) return;
    thumbSize_ = Round(double(page) / total * barHeight_);
    shownThumb_ = std::max(thumbSize_, kMinThumb);
    thumbTop_ = Round(double(position) / total * barHeight_);
    // Drag divides by this factor to turn a thumb top back into a position.
    pixelsPerUnit_ = float(barHeight_) / float(total);
    // A thumb widened to kMinThumb may run past the bottom, so it is pulled up to end at the bar's
    // end. On a bar shorter than the thumb, the top goes negative and is then set to 0.
    if (thumbTop_ + shownThumb_ > barHeight_) thumbTop_ = barHeight_ - shownThumb_;
    if (thumbTop_ < 0) thumbTop_ = 0;
}

void CThinScrollBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the stored size changes; the thumb keeps its old pixels until SetRange runs again.
    barWidth_ = event->size().width();
    barHeight_ = event->size().height();
}

void CThinScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int y = event->position().toPoint().y();
    // A press outside the shown thumb is ignored, because the groove does no paging.
    if (y < thumbTop_ || y >= thumbTop_ + shownThumb_) return;
    // The grab point and the thumb's top at press time let Drag move the thumb by the mouse's
    // offset, so the thumb does not jump to the mouse.
    dragY_ = y;
    dragTop_ = thumbTop_;
    dragging_ = true;
    plat::SetCapture(this);
}

void CThinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (plat::GetCapture() == this) plat::ReleaseCapture();
}

void CThinScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) Drag(event->position().toPoint().y());
}

// Example: a 200-pixel bar with total 1000 and page 20 has thumbSize_ 4, shownThumb_ 10 and
// pixelsPerUnit_ 0.2. Dragging to top 195 gives overflow 5; since 4 + 5 ≤ 10, extra is 5, top
// becomes 190, and the position is (5+190)/0.2 = 975. The furthest drag gives extra 6 and 980,
// which is clamped to 979.
void CThinScrollBar::Drag(int y) {
    // A bar without height or range has no units to move by.
    if (barHeight_ <= 0 || total_ <= 0 || !(pixelsPerUnit_ > 0)) return;
    int top = dragTop_ + (y - dragY_);
    const int overflow = top + shownThumb_ - barHeight_;
    int extra = 0;
    if (overflow > 0) {
        top = barHeight_ - shownThumb_;
        // The pixels by which a minimum-size thumb is larger than its
        // computed size still carry the position to the end.
        extra = thumbSize_ + overflow <= shownThumb_ ? overflow : std::max(0, shownThumb_ - thumbSize_);
    }
    if (top < 0) top = 0;
    if (extra + top == thumbTop_) return;
    thumbTop_ = top;
    update();
    int position = Round((extra + top) / double(pixelsPerUnit_));
    // Keeps the same bound as SetRange: the position stops at total - page - 1.
    if (int64_t(position) + page_ >= total_) position = total_ - page_ - 1;
    if (position < 0) position = 0;
    // A move of less than one unit posts nothing.
    if (position == position_) return;
    position_ = position;
    // Only the low 16 bits of the position fit in the high word of wParam.
    const uintptr_t code = uintptr_t(plat::SB_THUMBTRACK) | (uintptr_t(uint16_t(position)) << 16);
    // The message is posted rather than handled inside this move, and lParam carries the bar so
    // the parent can tell which bar scrolled.
    plat::PostToWindow(parentWidget(), plat::WM_VSCROLL, code, reinterpret_cast<intptr_t>(this));
}

void CThinScrollBar::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    QPainter p(this);
    // The groove above and below the thumb.
    const bool hasThumb = total_ > 0 && page_ > 0;
    // Without a thumb, both bounds sit at h, so the whole height is drawn as groove.
    const int thumbTop = hasThumb ? thumbTop_ : h;
    const int thumbBottom = hasThumb ? std::min(h, thumbTop_ + shownThumb_) : h;
    for (int x = 0; x < w; ++x) {
        // The column just left of the middle is dark, the middle one is highlighted and the rest
        // are shadowed; for a width of 6, columns 2 and 3 form the groove's line.
        p.setPen(x == w / 2 - 1 ? g_penDkShadow : x == w / 2 ? g_penBtnHilight : g_penBtnShadow);
        if (thumbTop > 0) p.drawLine(x, 0, x, thumbTop - 1);
        if (thumbBottom < h) p.drawLine(x, thumbBottom, x, h - 1);
    }
    // A thumb pushed entirely below the bar's end has thumbBottom ≤ thumbTop and is not drawn.
    if (!hasThumb || thumbBottom <= thumbTop) return;
    // The thumb, a raised block.
    p.setPen(g_penBtnFace);
    // The face fills the inside of a one-pixel border. The highlight on the top and left and the
    // dark shadow on the right and bottom give the thumb its raised look.
    for (int x = 1; x < w - 1; ++x) p.drawLine(x, thumbTop + 1, x, thumbBottom - 2);
    p.setPen(g_penBtnHilight);
    p.drawLine(0, thumbTop, w - 1, thumbTop);
    p.drawLine(0, thumbTop, 0, thumbBottom - 1);
    p.setPen(g_penDkShadow);
    p.drawLine(w - 1, thumbTop, w - 1, thumbBottom - 1);
    p.drawLine(0, thumbBottom - 1, w - 1, thumbBottom - 1);
}
