/*
 * Draws the two arrows as raised or pressed buttons and turns mouse presses into calls on the
 * owning spin edit. A press over an arrow steps once and starts a timer; each timer tick steps
 * again while the pointer stays over the pressed arrow. The time since the press picks the step
 * multiplier. Releasing the button stops the timer and tells the owner, which posts the end code
 * if any step was made.
 */
#include "editor/ui/controls/spin_edit_buttons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimerEvent>
#include <algorithm>

#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/spin_edit_base.h"

CSpinEditButtons::CSpinEditButtons(CSpinEditBase* owner) : QWidget(owner), owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
}

int CSpinEditButtons::ArrowAt(const QPoint& at) const {
    if (!rect().contains(at)) return 0;
    // Example, height 16: y from 0 to 7 is the upper arrow (-1), and y from 8 to 15 is the lower
    // one (+1).
    return at.y() < height() / 2 ? -1 : 1;
}

void CSpinEditButtons::Change(int arrow) {
    const qint64 held = heldFor_.isValid() ? heldFor_.elapsed() : 0;
    // Example: 2.5 seconds into a hold the multiplier is 5, so the upper arrow passes -5.
    const int amount = held >= 5000 ? 20 : held >= 2000 ? 5 : 1;
    owner_->ArrowsStepped(arrow * amount);
}

void CSpinEditButtons::mousePressEvent(QMouseEvent* event) {
    // Once the owner has cleared owner_ in its destructor, presses go to the base widget.
    if (event->button() != Qt::LeftButton || !owner_) return QWidget::mousePressEvent(event);
    owner_->ArrowsPressed();
    const int arrow = ArrowAt(event->position().toPoint());
    if (arrow == 0) return;
    held_ = arrow;
    over_ = true;
    heldFor_.start();
    update();
    Change(arrow);
    repeat_.start(kInitialDelayMs, this);
}

void CSpinEditButtons::mouseDoubleClickEvent(QMouseEvent* event) {
    // A fast second click is one more press.
    mousePressEvent(event);
}

void CSpinEditButtons::mouseMoveEvent(QMouseEvent* event) {
    if (!held_) return;
    const bool over = ArrowAt(event->position().toPoint()) == held_;
    if (over != over_) {
        over_ = over;
        update();
    }
}

void CSpinEditButtons::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !owner_) return QWidget::mouseReleaseEvent(event);
    owner_->ArrowsReleased();
    repeat_.stop();
    held_ = 0;
    over_ = false;
    update();
}

void CSpinEditButtons::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeat_.timerId()) return QWidget::timerEvent(event);
    if (!held_ || !owner_) {
        repeat_.stop();
        return;
    }
    // Restarting with the short interval makes the first tick come after kInitialDelayMs and every
    // later tick after kRepeatMs.
    repeat_.start(kRepeatMs, this);
    // Only while the mouse stays over the arrow it pressed.
    if (over_) Change(held_);
}

void CSpinEditButtons::paintEvent(QPaintEvent*) {
    if (width() < 2 || height() < 2) return;
    QPainter p(this);
    const int half = height() / 2;
    // With an odd height the lower half is one pixel taller; for example, 17 gives 8 and 9.
    const QRect parts[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = parts[i];
        if (r.height() < 2) continue;
        // An arrow is drawn pressed only while it is held and the pointer is over it, so dragging
        // off the arrow shows it raised again.
        const bool down = held_ == (i == 0 ? -1 : 1) && over_;
        p.fillRect(r, g_clrBtnFace);
        p.setPen(down ? g_penBtnShadow : g_penBtnHilight);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? g_penBtnHilight : g_penDkShadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        // The arrow head.
        const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
        // Example, a 20 by 8 half: s is 2, so the upper head's base lies 1 pixel below the center
        // and is 4 wide, and its tip lies 2 pixels above the center.
        const int s = std::max(1, std::min(r.width(), r.height()) / 4);
        const QPolygon head =
            i == 0 ? QPolygon({c + QPoint(-s, s / 2), c + QPoint(s, s / 2), c + QPoint(0, -s / 2 - 1)})
                   : QPolygon({c + QPoint(-s, -s / 2), c + QPoint(s, -s / 2), c + QPoint(0, s / 2 + 1)});
        p.setPen(isEnabled() ? g_penDkShadow : g_penBtnShadow);
        p.setBrush(isEnabled() ? g_clrDkShadow : g_clrBtnShadow);
        p.drawPolygon(head);
    }
}
