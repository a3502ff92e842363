/*
 * A collapsible panel: a header CFlatButton whose active flag is the panel's expanded state.
 * Toggling or Expand goes through ApplyState, which ends any drag, posts kExpanded or kCollapsed
 * to owner_, resizes to StateSize and then places and shows or hides the client. Every size change
 * passes through HandleSize, which stores the height in the expanded or header height according to
 * the state and keeps the recorded width at or above the minimum. The mouse handlers implement the
 * bottom-edge drag: hovering the grip captures the mouse and swaps the cursor, a press starts
 * resizing, each move sets the height and posts kResized, and release or leave restores the
 * cursor.
 */
#include "editor/ui/controls/pull_down_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/shared_drawing.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/window_messages.h"

// The owner starts as the parent; OnCreate and SetOwner can replace it.
CPullDownPanel::CPullDownPanel(QWidget* parent) : QWidget(parent), owner_(parent) {
    InitSharedDrawing();
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

CPullDownPanel::~CPullDownPanel() {
    // Lets go of a mouse capture that a grip hover or drag still holds.
    if (plat::GetCapture() == this) plat::ReleaseCapture();
}

CPullDownPanel* CPullDownPanel::CreatePanel(const QRect& rect, QWidget* parent) {
    if (!parent) return nullptr;
    auto* panel = new CPullDownPanel(parent);
    // Sets the size fields before the geometry is set, so the resize this triggers finds them
    // filled in: a 120×20 rect gives width 120, header 20, expanded height 80.
    panel->OnCreate(rect.width(), rect.height());
    panel->setGeometry(rect);
    panel->show();
    return panel;
}

void CPullDownPanel::OnCreate(int w, int h) {
    owner_ = parentWidget();
    width_ = minWidth_ = expandedWidth_ = w;
    headerHeight_ = h;
    expandedHeight_ = 4 * h;
    // The header is built and connected only once, so calling OnCreate again does not add a second
    // click handler.
    if (!header_) {
        header_ = new CFlatButton(this);
        plat::SetControlId(header_, kHeaderId);
        connect(header_, &QAbstractButton::clicked, this, [this] { Toggle(); });
    }
    // The header is inset 4 pixels on each side; its width never goes below 0.
    header_->setGeometry(4, 0, std::max(0, w - 8), h);
    header_->setText(QString());
    header_->SetHoverBackColor(g_clrLight, 0);
    header_->SetHoverFrame(true);
    header_->SetFlat(false);
    // Inactive means collapsed, so a new panel starts collapsed.
    header_->SetActive(false);
    if (owner_) header_->setFont(owner_->font());
    header_->show();
}

void CPullDownPanel::SetExpandedHeight(int height, bool fixed) {
    expandedHeight_ = height;
    // Also takes the current width as the expanded width; fixed turns off dragging of the bottom
    // edge.
    expandedWidth_ = width_;
    fixed_ = fixed;
}

void CPullDownPanel::SetClient(QWidget* client) {
    client_ = client;
    if (!client_) return;
    if (IsExpanded()) {
        PlaceClient();
        client_->show();
    } else {
        client_->hide();
    }
}

void CPullDownPanel::SetTitle(const std::string& text) {
    if (header_) header_->setText(plat::FromAnsi(text));
}

std::string CPullDownPanel::GetTitle() const {
    return header_ ? plat::ToAnsi(header_->text()) : std::string();
}

bool CPullDownPanel::IsExpanded() const {
    // Without a header the panel counts as collapsed.
    return header_ && header_->IsActive();
}

QSize CPullDownPanel::StateSize() const {
    return IsExpanded() ? QSize(expandedWidth_, expandedHeight_) : QSize(width_, headerHeight_);
}

void CPullDownPanel::Expand(bool expand) {
    // An unchanged state posts nothing and resizes nothing.
    if (!header_ || expand == IsExpanded()) return;
    header_->SetActive(expand);
    ApplyState();
}

void CPullDownPanel::Toggle() {
    if (!header_) return;
    header_->SetActive(!header_->IsActive());
    ApplyState();
}

void CPullDownPanel::RestoreCursor() {
    if (!savedCursor_) return;
    if (plat::GetCapture() == this) plat::ReleaseCapture();
    setCursor(*savedCursor_);
    savedCursor_.reset();
}

void CPullDownPanel::EndResizing() {
    resizing_ = false;
    pressed_ = false;
    RestoreCursor();
}

void CPullDownPanel::Post(unsigned message) {
    // The panel's pointer travels as the parameter so the owner can find it even after its id has
    // become stale.
    plat::PostToWindow(owner_, message, id_, reinterpret_cast<intptr_t>(this));
}

void CPullDownPanel::ApplyState() {
    // A state change in the middle of a drag stops the drag first.
    EndResizing();
    const bool expanded = IsExpanded();
    Post(expanded ? kExpanded : kCollapsed);
    const QSize size = StateSize();
    SetPanelSize(size.width(), size.height());
    if (client_) {
        if (expanded) {
            PlaceClient();
            client_->show();
        } else {
            client_->hide();
        }
    }
}

void CPullDownPanel::PlaceClient() {
    if (!IsExpanded()) return;
    // From (4, header + 2) up to, not including, (expanded width - 4,
    // expanded height - 3).
    clientRect_ = QRect(4, headerHeight_ + 2, std::max(0, expandedWidth_ - 8),
                        std::max(0, expandedHeight_ - 3 - (headerHeight_ + 2)));
    if (client_) client_->setGeometry(clientRect_);
}

void CPullDownPanel::SetPanelSize(int w, int h) {
    resize(w, h);
    // A hidden panel hears of its size only when shown; the size rule runs
    // now (running it again for the same size changes nothing).
    HandleSize(w, h);
}

void CPullDownPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    HandleSize(event->size().width(), event->size().height());
}

void CPullDownPanel::HandleSize(int cx, int cy) {
    const int w = std::max(cx, minWidth_);
    if (IsExpanded())
        expandedHeight_ = cy;
    else
        headerHeight_ = cy;
    // The header is resized only when the recorded width changes; a cx below the minimum is
    // recorded as the minimum.
    if (w != width_) {
        width_ = expandedWidth_ = w;
        if (header_) header_->resize(std::max(0, w - 8), headerHeight_);
    }
    PlaceClient();
}

void CPullDownPanel::mouseMoveEvent(QMouseEvent* event) {
    // No dragging while collapsed, while fixed, or after a press that began away from the grip.
    if (!IsExpanded() || fixed_ || pressed_) return;
    const QPoint at = event->position().toPoint();
    if (resizing_) {
        const int y = at.y();
        // The height must stay above twice the header height: with header 20, positions at y 40 or
        // above it are ignored, as is the current height.
        if (y <= 2 * headerHeight_ || y == expandedHeight_) return;
        expandedHeight_ = y;
        SetPanelSize(expandedWidth_, y);
        Post(kResized);
        return;
    }
    // The grip is the bottom two pixel rows across the expanded width.
    const bool onGrip =
        at.x() >= 0 && at.x() < expandedWidth_ && at.y() >= expandedHeight_ - 2 && at.y() < expandedHeight_;
    if (onGrip) {
        if (!savedCursor_) {
            // Captures the mouse so that moves keep arriving once the cursor leaves the panel.
            plat::SetCapture(this);
            savedCursor_ = cursor();
            setCursor(Qt::SizeVerCursor);
        }
    } else {
        RestoreCursor();
    }
}

void CPullDownPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press on the grip starts a drag; a press anywhere else sets pressed_, which blocks the
    // grip until release.
    if (savedCursor_)
        resizing_ = true;
    else
        pressed_ = true;
}

void CPullDownPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    resizing_ = false;
    pressed_ = false;
    if (plat::GetCapture() == this) plat::ReleaseCapture();
    RestoreCursor();
}

void CPullDownPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Without a button held the mouse is not kept: leaving ends the grip.
    if (!resizing_) RestoreCursor();
}

void CPullDownPanel::paintEvent(QPaintEvent*) {
    if (width() < 2) return;
    QPainter p(this);
    const int right = width() - 1, bottom = height() - 1;
    const QRect header = header_ ? header_->geometry() : QRect();
    // The frame's top edge sits a third of the way down the header: with header 21, at y 6.
    const int top = std::max(0, headerHeight_ / 3 - 1);
    if (IsExpanded()) {
        // Button face outside the header and the client.
        QRegion face(rect());
        face -= QRegion(header);
        if (client_) face -= QRegion(clientRect_);
        // Only the area outside the header and the client is filled, so those children's areas are
        // not painted over.
        for (const QRect& r : face) p.fillRect(r, g_clrBtnFace);
        p.setPen(g_penBtnShadow);
        p.drawLine(0, bottom, 0, top);
        p.drawLine(0, top, right, top);
        p.setPen(g_penLight);
        p.drawLine(right, top, right, bottom);
        p.drawLine(right, bottom, 0, bottom);
    } else {
        QRegion face(rect());
        face -= QRegion(header);
        for (const QRect& r : face) p.fillRect(r, g_clrBtnFace);
        // Collapsed, the frame is only a strip behind the header: with header 21, from y 6 to y
        // 14.
        const int lower = std::max(top, 2 * headerHeight_ / 3);
        p.setPen(g_penBtnShadow);
        p.drawLine(0, lower, 0, top);
        p.drawLine(0, top, right, top);
        p.setPen(g_penLight);
        p.drawLine(right, top, right, lower);
        p.drawLine(right, lower, 0, lower);
    }
}
