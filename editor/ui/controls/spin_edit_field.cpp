#include "editor/ui/controls/spin_edit_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "editor/ui/controls/spin_edit_base.h"
#include "platform/ui/ansi_text.h"

namespace {

bool IsCommitKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CSpinEditField::CSpinEditField(CSpinEditBase* owner) : plat::TextBox(owner), owner_(owner) {
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void CSpinEditField::Recount() {
    hasPoint_ = buffer_.find('.') != std::string::npos;
}

void CSpinEditField::ShowBuffer() {
    const bool wasUpdating = updating_;
    updating_ = true;
    plat::TextBox::setText(plat::FromAnsi(buffer_));
    updating_ = wasUpdating;
    Recount();
}

void CSpinEditField::TextChanged() {
    if (updating_) return;
    modified_ = true;
    if (owner_) owner_->edited_ = true;
    buffer_ = plat::ToAnsi(text());
    // The buffer reads a comma as the decimal point; the field keeps showing
    // what was typed.
    const size_t comma = buffer_.find(',');
    if (comma != std::string::npos) buffer_[comma] = '.';
    Recount();
}

bool CSpinEditField::event(QEvent* event) {
    // Tab moves the focus before a key handler would see it: commit first,
    // then let the dialog move on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (owner_ && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) owner_->Commit(false);
    }
    return plat::TextBox::event(event);
}

void CSpinEditField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!owner_) return plat::TextBox::keyPressEvent(event);
    if (IsCommitKey(key) && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
        owner_->Commit(false);
        if (IsEnter(key)) {
            // Enter never reaches the dialog's default button.
            event->accept();
            return;
        }
        plat::TextBox::keyPressEvent(event);  // Escape goes on to the dialog
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        // Printable ASCII other than what makes a number is dropped (127 is
        // the Delete key's text here, which edits).
        if (c >= 32 && c < 127) {
            const bool point = c == '.' || c == ',';
            const bool allowed = (c >= '0' && c <= '9') || c == '-' || (point && !hasPoint_);
            if (!allowed) {
                event->accept();
                return;
            }
        }
    }
    plat::TextBox::keyPressEvent(event);
}

void CSpinEditField::keyReleaseEvent(QKeyEvent* event) {
    if (IsEnter(event->key())) {
        event->accept();
        return;
    }
    plat::TextBox::keyReleaseEvent(event);
}

void CSpinEditField::focusInEvent(QFocusEvent* event) {
    plat::TextBox::focusInEvent(event);
    if (!owner_) return;
    owner_->FieldFocusIn();
    // A click that brings the focus selects the whole text too, once the
    // click itself has placed the caret.
    selectAfterClick_ = event->reason() == Qt::MouseFocusReason;
}

void CSpinEditField::focusOutEvent(QFocusEvent* event) {
    plat::TextBox::focusOutEvent(event);
    selectAfterClick_ = false;
    if (owner_) owner_->Commit(true);
}

void CSpinEditField::mousePressEvent(QMouseEvent* event) {
    plat::TextBox::mousePressEvent(event);
    if (selectAfterClick_ && event->button() == Qt::LeftButton) selectAll();
    selectAfterClick_ = false;
}
