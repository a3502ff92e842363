#pragma once
// The base of every dialog: a QDialog built from a DialogTemplate, run
// modal with DoModal or created modeless (a tool window) or as a child (a
// property page, a dialog inside a tool bar). Controls are reached by id;
// their notifications arrive as OnCommand, OnNotify and OnHScroll/OnVScroll;
// numeric messages posted to Port() from any thread arrive as OnMessage on
// the dialog's thread; UpdateData runs the data exchange of data_exchange.h.
//
// Keys as in the system the templates come from: when OnInitDialog asks for
// it the focus starts on the first visible, enabled tab stop; the focused
// push button takes Return; the default button (Return elsewhere) is the
// first BS_DEFPUSHBUTTON shown; Escape is OnCancel.
//
// Tests answer modal dialogs with ScopedDialogAnswerer. Without an answerer
// on the offscreen platform nobody could close a dialog, so DoModal closes
// it at once as the close box would (OnCancel) and returns IDCANCEL.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/message_box.h"
#include "platform/ui/posted_message.h"

namespace plat {

class DataExchange;

class DialogBase : public QDialog, public ControlEvents {
public:
    explicit DialogBase(DialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~DialogBase() override;

    const DialogTemplate& Template() const { return template_; }
    int TemplateId() const { return template_.id; }

    // Runs the dialog modal: builds it, OnInitDialog, then waits until
    // EndDialog. Returns the end code (IDOK, IDCANCEL, or any code given to
    // EndDialog); -1 when the dialog could not be built (unknown controls do
    // not count: they are left out).
    int DoModal();

    // Builds the dialog as a window of its own owned by parent (a tool
    // window that stays above its owner), runs OnInitDialog and shows it when
    // the template has WS_VISIBLE. False when it exists already.
    bool CreateModeless(QWidget* parent);
    // Builds the dialog as a child widget of parent at the template's
    // position (property pages, bar dialogs), runs OnInitDialog, and shows
    // it when the template has WS_VISIBLE.
    bool CreateChild(QWidget* parent);
    // True once the controls exist.
    bool IsCreated() const { return created_; }
    bool IsModal() const { return modalRunning_; }

    // Ends a modal run with the code; a modeless or child dialog is hidden.
    void EndDialog(int result);
    // The code given to the last EndDialog (0 before any).
    int EndCode() const { return endCode_; }

    QWidget* GetDlgItem(int id) const;

    // Data exchange: false when a validation failed (the user was told and
    // the control has the focus).
    bool UpdateData(bool saveAndValidate = true);

    // The address other threads post numeric messages to.
    const std::shared_ptr<MessagePort>& Port() const;

    // ControlEvents: the controls' notifications, handed to the virtuals below.
    void ControlCommand(int id, int code) override;
    void ControlNotify(int id, int code, const NotifyInfo& info) override;
    void ControlScroll(int id, int code, int pos, bool vertical) override;

    // The base units of the dialog's font (the template's, else the one it
    // inherits), in which its template is laid out.
    DialogBaseUnits BaseUnits() const;
    // The client size of the template in pixels.
    QSize TemplateClientSize() const;

protected:
    // After the controls were created. The base runs the data exchange into
    // the controls; returns true to give the focus to the first visible,
    // enabled tab stop (a child dialog leaves the focus where it is: its
    // window has it).
    virtual bool OnInitDialog();
    // The OK button (IDOK): the base saves the data exchange and ends with
    // IDOK when it validated.
    virtual void OnOK();
    // The Cancel button, Escape and the close box: the base ends with IDCANCEL.
    virtual void OnCancel();
    // WM_COMMAND from a control. Returns true when handled; the base runs
    // OnOK for IDOK and OnCancel for IDCANCEL clicks.
    virtual bool OnCommand(int id, int code);
    // WM_NOTIFY from a control; returns true when handled.
    virtual bool OnNotify(int id, int code, const NotifyInfo& info);
    virtual void OnHScroll(int id, int code, int pos);
    virtual void OnVScroll(int id, int code, int pos);
    // A message posted to Port().
    virtual void OnMessage(const Message& message);
    virtual void DoDataExchange(DataExchange& dx);
    // The message a person reads in the dialog before answering it (a
    // message box's text); printed when nobody can answer it. The base has
    // none.
    virtual QString MessageText() const;

    // QDialog's Escape, close box and Enter go the framework's way.
    void reject() override;
    void accept() override;
    // Picks the default button among those shown now.
    void showEvent(QShowEvent* event) override;

private:
    bool Build(QWidget* parent, bool child);
    void MarkFirstDefaultButton();
    void FocusFirstTabStop();

    DialogTemplate template_;
    bool created_ = false;
    bool modalRunning_ = false;
    bool ended_ = false;
    bool destroying_ = false;
    int endCode_ = 0;
    MessageWindow* messages_ = nullptr;
    // The template's controls in its order (null where a class is unknown).
    std::vector<QPointer<QWidget>> controls_;
};

// Answers DoModal in tests: after OnInitDialog the answerer is called with
// the dialog instead of a modal loop. It reads and sets controls (GetDlgItem,
// ClickDialogButton) and returns a button id. When the dialog has not ended
// by then, that id is pressed: IDOK runs OnOK, IDCANCEL OnCancel, any other
// id ends the dialog with it. When the dialog has ended (the answerer clicked
// OK, say), its end code is DoModal's result. A dialog that refuses to end
// (validation failed) gives IDCANCEL.
using DialogAnswerer = std::function<int(DialogBase& dialog)>;

class ScopedDialogAnswerer {
public:
    explicit ScopedDialogAnswerer(DialogAnswerer answerer);
    ~ScopedDialogAnswerer();
    ScopedDialogAnswerer(const ScopedDialogAnswerer&) = delete;
    ScopedDialogAnswerer& operator=(const ScopedDialogAnswerer&) = delete;

private:
    DialogAnswerer previous_;
};

// Clicks the button with the id as the user would (its notification is
// sent). False when there is no enabled button with that id.
bool ClickDialogButton(const QWidget* dialog, int id);

}  // namespace plat
