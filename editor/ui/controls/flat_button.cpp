/*
 * Draws the button itself. CurrentLook derives the fill, the frame, the choice of icon and the
 * icon and caption rectangles from flat_, hoverFrame_, active_, hovering_ and the pressed state,
 * and paintEvent draws exactly that. Hover is tracked through mouse moves, leaving the widget and
 * losing focus, all of which go through SetHovering. SetHovering repaints only when the state
 * actually changes. Most setters repaint at once so the new look shows without waiting for another
 * event.
 */
#include "editor/ui/controls/flat_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "editor/document/string_table.h"
#include "editor/ui/controls/icon_resources.h"
#include "editor/ui/controls/shared_drawing.h"
#include "platform/ui/ansi_text.h"

CFlatButton::CFlatButton(QWidget* parent) : QPushButton(parent) {
    InitSharedDrawing();
    setMouseTracking(true);
    setAutoDefault(false);
    const QPalette& pal = palette();
    // Normal and hover colours both start as the palette's button colours, so hovering changes
    // nothing visible until other colours are set.
    backColor_ = hoverBackColor_ = pal.color(QPalette::Button);
    textColor_ = hoverTextColor_ = pal.color(QPalette::ButtonText);
}

void CFlatButton::LoadIcons(int iconId, int secondIconId) {
    const QPixmap hot = LoadIconResource(iconId);
    // A second id of 0 reuses the hot pixmap as the normal one.
    const QPixmap normal = secondIconId ? LoadIconResource(secondIconId) : hot;
    SetIcons(hot, normal);
}

void CFlatButton::SetIcons(const QPixmap& hot, const QPixmap& normal) {
    hot_ = hot.isNull() ? QIcon() : QIcon(hot);
    normal_ = normal.isNull() ? QIcon() : QIcon(normal);
    // The icon size comes only from the hot pixmap; a null hot pixmap gives 0 x 0, and CurrentLook
    // then places no icon.
    iconWidth_ = hot.isNull() ? 0 : hot.width();
    iconHeight_ = hot.isNull() ? 0 : hot.height();
    repaint();
}

void CFlatButton::SetFlat(bool flat) {
    flat_ = flat;
    repaint();
}

void CFlatButton::SetActive(bool active) {
    active_ = active;
    repaint();
}

void CFlatButton::SetHoverFrame(bool on) {
    hoverFrame_ = on;
}

void CFlatButton::SetHoverBackColor(const QColor& color, int repaintNow) {
    hoverBackColor_ = color;
    // Only exactly 1 repaints; any other value stores the colour, which shows at the next paint.
    if (repaintNow == 1) repaint();
}

void CFlatButton::SetTooltip(const std::string& text, bool activate) {
    if (text.empty()) return;
    tooltipText_ = plat::FromAnsi(text);
    tooltipActive_ = activate;
    // An inactive tooltip keeps its text in tooltipText_ but gives Qt an empty tooltip, so none
    // appears.
    setToolTip(activate ? tooltipText_ : QString());
}

void CFlatButton::SetTooltipById(int stringId, bool activate) {
    const char* text = FindStringText(stringId);
    if (text && *text) SetTooltip(text, activate);
}

CFlatButton::Look CFlatButton::CurrentLook() const {
    Look look;
    const bool pressed = isDown();
    // Being marked active only switches the fill; the hot icon and the hover text colour need
    // hovering or pressing.
    const bool hot = hovering_ || pressed;
    look.fill = hot || active_ ? hoverBackColor_ : backColor_;
    // Example: flat with the hover frame off never gets a frame; flat with it on is raised while
    // hovered and sunken while pressed.
    if (!pressed) {
        if (!flat_ || (hovering_ && hoverFrame_)) look.frame = Look::kRaised;
    } else {
        if (!flat_ || hoverFrame_) look.frame = Look::kSunken;
    }
    look.hotIcon = hot;
    look.textColor = hot ? hoverTextColor_ : textColor_;
    const QRect item = rect();
    look.captionRect = item;
    if (!hot_.isNull()) {
        int left = 0;
        // With a caption the icon sits 3 pixels in from the left and the caption moves right by
        // the icon's width plus 3. Without one the icon is centred, e.g. 16 wide in a 24-wide
        // button starts at 4.
        if (!text().isEmpty()) {
            left = item.left() + 3;
            look.captionRect.setLeft(look.captionRect.left() + iconWidth_ + 3);
        } else {
            left = item.left() + (item.width() - iconWidth_) / 2;
        }
        const int top = item.top() + (item.height() - iconHeight_) / 2;
        look.iconRect = QRect(left, top, iconWidth_, iconHeight_);
        // While pressed, icon and caption shift one pixel down and right.
        if (pressed) look.iconRect.translate(1, 1);
    }
    if (pressed) look.captionRect.translate(1, 1);
    return look;
}

void CFlatButton::paintEvent(QPaintEvent*) {
    const Look look = CurrentLook();
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, look.fill);
    // Rectangles 1 pixel wide or high get no frame.
    if (look.frame != Look::kNoFrame && r.width() > 1 && r.height() > 1) {
        // The frame colours are read at each draw.
        const QPalette& pal = QApplication::palette();
        const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
        const bool raised = look.frame == Look::kRaised;
        // Raised draws light top and left edges with dark bottom and right edges; sunken swaps the
        // two colours.
        p.setPen(raised ? light : dark);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(raised ? dark : light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // With a null normal icon, nothing is drawn unless the button is hot.
    const QIcon& icon = look.hotIcon ? hot_ : normal_;
    if (!look.iconRect.isEmpty() && !icon.isNull())
        icon.paint(&p, look.iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? look.textColor : palette().color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(look.captionRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    }
}

void CFlatButton::SetHovering(bool hovering) {
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    repaint();
}

void CFlatButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // A drag that started elsewhere does not light the button.
    if ((event->buttons() & Qt::LeftButton) && !hovering_) return;
    // Once hovering, a held left button keeps updating hover, so dragging off the button unlights
    // it.
    SetHovering(rect().contains(event->position().toPoint()));
}

void CFlatButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    SetHovering(false);
}

void CFlatButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    // Losing focus unlights the button even if the mouse is still over it.
    SetHovering(false);
}
