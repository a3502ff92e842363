/*
 * Lays out and draws the spin edit around its field and arrows, which call back into it through
 * their owner pointers. When the field gets the focus, the current value becomes the baseline, and
 * typing marks the control as edited. Commit parses the buffer and posts a value-change code only
 * if the field was modified and the value now differs from the baseline. Each arrow press runs
 * ArrowsPressed, then ArrowsStepped once per step, then ArrowsReleased, and the steps are
 * bracketed by the begin and end codes.
 */
#include "editor/ui/controls/spin_edit_base.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "platform/ui/control_id.h"
#include "platform/ui/window_messages.h"

namespace {
constexpr int kEdge = 2;
}

CSpinEditBase::CSpinEditBase(int kind, QWidget* parent)
    : QWidget(parent), kind_(kind), field_(new CSpinEditField(this)), arrows_(new CSpinEditButtons(this)) {
    InitSharedDrawing();
    plat::SetControlId(field_, kFieldId);
    plat::SetControlId(arrows_, kArrowsId);
    field_->setTypingLimit(kTypingLimit);
    field_->lower();
    // Focus given to the control goes on to its field.
    setFocusProxy(field_);
    PlaceChildren();
}

CSpinEditBase::~CSpinEditBase() {
    // The children outlive this part of the object; their focus and mouse
    // handling must not reach it any more.
    field_->owner_ = nullptr;
    arrows_->owner_ = nullptr;
}

void CSpinEditBase::SetNotify(unsigned message, uintptr_t parameter) {
    message_ = message;
    parameter_ = parameter;
}

void CSpinEditBase::EnableWindow(bool enable) {
    setEnabled(enable);
    field_->setEnabled(enable);
    arrows_->setEnabled(enable);
}

void CSpinEditBase::ApplyText() {
    if (!edited_) return;
    if (!ParseText(&field_->buffer_, true)) {
        // The field shows what the value became, so that a later commit does
        // not leave the corrected number behind the typed one.
        field_->ShowBuffer();
    }
}

void CSpinEditBase::SetClientEdge(bool on) {
    clientEdge_ = on;
    PlaceChildren();
    update();
}

void CSpinEditBase::ShowValue() {
    edited_ = false;
    FormatValue(&field_->buffer_);
    field_->ShowBuffer();
}

void CSpinEditBase::PlaceChildren() {
    const int edge = clientEdge_ ? kEdge : 0;
    const int w = std::max(0, width() - 2 * edge);
    const int h = std::max(0, height() - 2 * edge);
    // Example, 100 by 24 with the edge on: the edge is 2, leaving 96 by 20. The field gets 74 by
    // 16 at (2,2), and the arrows get 20 by 16 at x 77.
    field_->setGeometry(edge, edge, std::max(0, w - 22), std::max(0, h - 4));
    arrows_->setGeometry(edge + std::max(0, w - 21), edge, std::min(w, 20), std::max(0, h - 4));
}

void CSpinEditBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceChildren();
}

void CSpinEditBase::paintEvent(QPaintEvent*) {
    // Draws two rings. The outer ring is shadow on top and left and highlight on bottom and right;
    // the inner ring is dark shadow and light. Together they fill the kEdge pixels that
    // PlaceChildren leaves free.
    if (!clientEdge_ || width() < 2 || height() < 2) return;
    QPainter p(this);
    const int r = width() - 1, b = height() - 1;
    p.setPen(g_penBtnShadow);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(g_penBtnHilight);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    p.setPen(g_penDkShadow);
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    p.setPen(g_penLight);
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

void CSpinEditBase::PostNotify(intptr_t code) {
    if (message_ == 0) return;
    plat::PostToWindow(parentWidget(), message_, parameter_, code);
}

void CSpinEditBase::Commit(bool focusLost) {
    CSpinEditField& f = *field_;
    // While updating_ is set, the field's own text changes do not count as user edits.
    f.updating_ = true;
    // Leaving a field as it was set takes nothing from it.
    if (edited_ && !ParseText(&f.buffer_, true)) f.ShowBuffer();
    // Arrow steps clear modified_ and post their own notices, so only typing can post here; the
    // value is then remembered as the new baseline.
    if (f.modified_ && !IsValueUnchanged()) PostNotify(ValueChangedCode());
    f.modified_ = false;
    RememberValue();
    f.updating_ = false;
    if (focusLost) focus_ = false;
}

void CSpinEditBase::FieldFocusIn() {
    focus_ = true;
    field_->modified_ = false;
    RememberValue();
    field_->selectAll();
}

void CSpinEditBase::ArrowsPressed() {
    // Reset on every press, even one that misses both arrows, so the next step posts kBeginCode
    // again.
    arrows_->running_ = false;
}

void CSpinEditBase::ArrowsStepped(int delta) {
    if (!arrows_->running_) {
        PostNotify(kBeginCode);
        arrows_->running_ = true;
    }
    // The arrows report the upper arrow as negative, so negating makes the upper arrow add steps;
    // a -5 from a long hold becomes Step(5).
    Step(-delta);
    edited_ = true;
    FormatValue(&field_->buffer_);
    field_->ShowBuffer();
    field_->modified_ = false;
    // Posted after every step, even one that the range held in place.
    PostNotify(ValueChangedCode());
}

void CSpinEditBase::ArrowsReleased() {
    // A press that never stepped posts no end code.
    if (arrows_->running_) PostNotify(kEndCode);
    arrows_->running_ = false;
}
