/*
 * Builds a QDialog from its template once and runs it in one of three ways: modal, modeless or as
 * a child widget. A modal run goes through a test answerer if one is installed, through an
 * immediate cancel on the offscreen platform, or through QDialog's exec loop. EndDialog records
 * ended_ and endCode_, and DoModal prefers these over exec's return. Control notifications pass
 * through ControlCommand, ControlNotify and ControlScroll to the virtual handlers, and are dropped
 * once destroying_ is set. One process-wide answerer slot is swapped in and restored by
 * ScopedDialogAnswerer.
 */
#include "platform/ui/dialog_base.h"

#include <QAbstractButton>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <cstdio>
#include <utility>

#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"

namespace plat {

namespace {

// A function-local static, so the slot exists on first use; ScopedDialogAnswerer exchanges it and
// puts the old one back.
DialogAnswerer& CurrentAnswerer() {
    static DialogAnswerer answerer;
    return answerer;
}

// Compared exactly with the name Qt gives its display-less platform.
bool Offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace

DialogBase::DialogBase(DialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), template_(std::move(dialogTemplate)) {
    // The lambda captures this, which is why the destructor closes this window before it does
    // anything else.
    messages_ = new MessageWindow([this](const Message& message) { OnMessage(message); }, this);
}

DialogBase::~DialogBase() {
    // Nothing posted may reach the handlers of a dialog being destroyed.
    messages_->close();
    // The controls go while this is still a dialog: a control that reports
    // its own end (a list box losing its selection) must find an owner that
    // ignores it, not one whose handlers are gone.
    destroying_ = true;
    // The controls are first gathered as QPointers because deleting one control can take others
    // with it; a pointer cleared that way deletes nothing.
    QList<QPointer<QWidget>> controls;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) controls.append(control);
    for (const QPointer<QWidget>& control : controls) delete control.data();
}

namespace {

// The template's font counts only when DS_SETFONT is set, a name is given and the size is
// positive; otherwise the inherited font is used.
bool HasTemplateFont(const DialogTemplate& t) {
    return (t.style & DS_SETFONT) && !t.fontName.empty() && t.fontSize > 0;
}

QFont TemplateFont(const DialogTemplate& t) {
    return QFont(QString::fromStdString(t.fontName), t.fontSize);
}

}  // namespace

// The template font is used even before Build applies it, so sizes worked out before and after
// building agree.
DialogBaseUnits DialogBase::BaseUnits() const {
    return BaseUnitsOf(HasTemplateFont(template_) ? TemplateFont(template_) : font());
}

QSize DialogBase::TemplateClientSize() const {
    return DialogUnitsToPixels(QSize(template_.cx, template_.cy), BaseUnits());
}

// Reparenting runs on every call, so a later modal run follows a new parent; creating the controls
// happens only once, guarded by created_.
bool DialogBase::Build(QWidget* parent, bool child) {
    if (child)
        setParent(parent, Qt::Widget);
    else if (parent != parentWidget())
        setParent(parent, windowFlags() | Qt::Dialog);
    if (created_) return true;
    setWindowTitle(FromAnsi(template_.caption));
    if (HasTemplateFont(template_)) setFont(TemplateFont(template_));
    const QSize size = TemplateClientSize();
    // Children and dialogs with WS_THICKFRAME get a size the user may change; all others are fixed
    // at the template size.
    if (child || (template_.style & WS_THICKFRAME))
        resize(size);
    else
        setFixedSize(size);
    // controls_ keeps the template order, and that order is what "first" means in
    // MarkFirstDefaultButton and FocusFirstTabStop.
    for (QWidget* control : CreateDialogControls(this, template_.controls, this, BaseUnits()))
        controls_.emplace_back(control);
    created_ = true;
    return true;
}

int DialogBase::DoModal() {
    if (!Build(parentWidget(), false)) return -1;
    // These are reset on each run, so an end code from an earlier run cannot become this run's
    // result.
    ended_ = false;
    endCode_ = 0;
    modalRunning_ = true;
    if (OnInitDialog()) FocusFirstTabStop();

    int result = IDCANCEL;
    if (ended_) {
        result = endCode_;  // the dialog ended itself while starting
    } else if (CurrentAnswerer()) {
        show();
        const int answer = CurrentAnswerer()(*this);
        // The answer is pressed only if the answerer left the dialog open; for example, if it
        // clicked OK through ClickDialogButton, OnCommand runs OnOK, EndDialog(IDOK) sets ended_,
        // and the result is IDOK whatever it returned.
        if (!ended_) {
            if (answer == IDOK)
                OnOK();
            else if (answer == IDCANCEL)
                OnCancel();
            else
                EndDialog(answer);
        }
        if (ended_) {
            result = endCode_;
        } else {
            // This is reached when OnOK refused to end (validation failed) or a derived handler
            // ignored the press.
            std::fprintf(stderr, "dialog %d did not close when answered with %d\n", template_.id, answer);
            result = IDCANCEL;
        }
    } else if (Offscreen()) {
        // Nobody can press a button: closed as by its close box.
        std::fprintf(stderr, "dialog %d \"%s\" cancelled: nobody can answer it on the offscreen platform\n",
                     template_.id, template_.caption.c_str());
        // What it said is all that is left of it.
        const QString text = MessageText();
        if (!text.isEmpty())
            std::fprintf(stderr, "%s: %s\n", ToAnsi(windowTitle()).c_str(), ToAnsi(text).c_str());
        OnCancel();
        result = IDCANCEL;
    } else {
        CancelMouseCapture();
        result = exec();
        // When EndDialog closed the run, its code is used; the value exec returned stands only for
        // a run that was closed some other way.
        if (ended_) result = endCode_;
    }
    // The dialog is hidden on every path, so a reused dialog starts hidden at its next DoModal.
    modalRunning_ = false;
    hide();
    return result;
}

bool DialogBase::CreateModeless(QWidget* parent) {
    // Returns false without doing anything once any creation path has built the controls,
    // including an earlier DoModal.
    if (created_) return false;
    Build(parent, false);
    // The window is not shown yet: this only names the control that gets the
    // focus when it becomes active.
    if (OnInitDialog()) FocusFirstTabStop();
    if (template_.style & WS_VISIBLE) show();
    return true;
}

bool DialogBase::CreateChild(QWidget* parent) {
    if (created_) return false;
    Build(parent, true);
    const DialogBaseUnits base = BaseUnits();
    // X and Y are converted separately from dialog units using the dialog's base units.
    move(DialogUnitsToPixelsX(template_.x, base), DialogUnitsToPixelsY(template_.y, base));
    // The return value is ignored: a child leaves the focus where it is.
    OnInitDialog();
    setVisible((template_.style & WS_VISIBLE) != 0);
    return true;
}

QString DialogBase::MessageText() const {
    return {};
}

// ended_ is set before done, so DoModal sees an end requested inside OnInitDialog before any loop
// runs; when no loop is running, done only hides the dialog.
void DialogBase::EndDialog(int result) {
    ended_ = true;
    endCode_ = result;
    QDialog::done(result);
}

QWidget* DialogBase::GetDlgItem(int id) const {
    return plat::GetDlgItem(this, id);
}

bool DialogBase::UpdateData(bool saveAndValidate) {
    // Each call uses a fresh DataExchange, so a failure in one call does not stop the next.
    DataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

const std::shared_ptr<MessagePort>& DialogBase::Port() const {
    return messages_->port();
}

void DialogBase::ControlCommand(int id, int code) {
    // While the destructor deletes the controls, their last notifications are dropped here.
    if (!destroying_) OnCommand(id, code);
}

void DialogBase::ControlNotify(int id, int code, const NotifyInfo& info) {
    if (!destroying_) OnNotify(id, code, info);
}

void DialogBase::ControlScroll(int id, int code, int pos, bool vertical) {
    if (destroying_) return;
    if (vertical)
        OnVScroll(id, code, pos);
    else
        OnHScroll(id, code, pos);
}

bool DialogBase::OnInitDialog() {
    UpdateData(false);
    return true;
}

void DialogBase::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void DialogBase::OnCancel() {
    EndDialog(IDCANCEL);
}

bool DialogBase::OnCommand(int id, int code) {
    // Only button clicks are handled here; every other code returns false so a derived class can
    // take it.
    if (code != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool DialogBase::OnNotify(int, int, const NotifyInfo&) {
    return false;
}

void DialogBase::OnHScroll(int, int, int) {}
void DialogBase::OnVScroll(int, int, int) {}
void DialogBase::OnMessage(const Message&) {}
void DialogBase::DoDataExchange(DataExchange&) {}

void DialogBase::showEvent(QShowEvent* event) {
    // Dialogs hide the buttons they do not need while they start, so the
    // default is known only now.
    if (!event->spontaneous()) MarkFirstDefaultButton();
    QDialog::showEvent(event);
}

void DialogBase::MarkFirstDefaultButton() {
    for (const QPointer<QWidget>& control : controls_) {
        auto* button = qobject_cast<QPushButton*>(control.data());
        // BS_TYPEMASK isolates the button type bits, and isVisibleTo(this) judges visibility
        // relative to the dialog before the dialog itself is on screen.
        if (!button || (ControlStyle(button) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) continue;
        if (!button->isVisibleTo(this)) continue;
        // Qt keeps one default a window: the others are cleared.
        button->setDefault(true);
        return;
    }
}

void DialogBase::FocusFirstTabStop() {
    for (const QPointer<QWidget>& control : controls_) {
        if (!control || !(ControlStyle(control) & WS_TABSTOP)) continue;
        if (!control->isVisibleTo(this) || !control->isEnabled()) continue;
        const QWidget* taker = control;
        while (taker->focusProxy()) taker = taker->focusProxy();
        if (!(taker->focusPolicy() & Qt::TabFocus)) continue;
        control->setFocus(Qt::TabFocusReason);
        return;
    }
}

// Escape and the close box go through the virtual OnCancel, so overrides see them.
void DialogBase::reject() {
    OnCancel();
}

// Enter goes through OnOK, which may refuse because of validation and keep the dialog open.
void DialogBase::accept() {
    OnOK();
}

ScopedDialogAnswerer::ScopedDialogAnswerer(DialogAnswerer answerer)
    : previous_(std::exchange(CurrentAnswerer(), std::move(answerer))) {}

ScopedDialogAnswerer::~ScopedDialogAnswerer() {
    CurrentAnswerer() = std::move(previous_);
}

bool ClickDialogButton(const QWidget* dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    // A disabled button is refused, just as it would not react to the user.
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace plat
