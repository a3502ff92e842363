/*
 * A read-only viewer for a script's text under two label lines. The labels and the text can be set
 * at any time: they are copied into members and shown at once if the dialog exists, or else by
 * OnInitDialog. ShowText splits the text into lines, trims each line's CR/LF, caps its length,
 * joins the lines with CRLF and cuts everything from the first zero byte. The client size after
 * each resize is kept in file-scope variables and restored at the next opening; LayoutEdit fills
 * the client area below the labels with the edit.
 */
#include "editor/ui/dialogs/script_text_dlg.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <algorithm>
#include <cstring>

#include "library/lex.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_units.h"

namespace {

// The viewer's client size when it was last resized, for the next opening.
int gRememberedWidth = -1;
// -1 means no size has been seen yet, and it also fails the minimum check.
int gRememberedHeight = -1;

// Below this the remembered size is not used.
constexpr int kMinimumRememberedSize = 40;
// Where the text sits in the client area: below the two label lines.
constexpr int kEditLeft = 4;
// These are pixels passed to setGeometry; the minimum keeps the edit from getting a zero or
// negative size in a tiny window.
constexpr int kEditTop = 42;
constexpr int kEditMinimum = 8;
// Tab stops of the text, in dialog units.
constexpr int kTabStopUnits = 8;

// Both characters count, so CRLF, LF-only and CR-only line ends are all trimmed.
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

CScriptTextDlg::CScriptTextDlg(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {}

plat::DialogTemplate CScriptTextDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kScriptTextDialogId;
    t.cx = 320;
    t.cy = 200;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;
    t.controls = {
        {kStaticClass, kScriptTextActionLabel, "", 3, 3, 314, 9, label},
        {kStaticClass, kScriptTextDefinedLabel, "", 3, 15, 314, 9, label},
        {kEditClass, kScriptTextEdit, "", 2, 26, 316, 172,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
             ES_READONLY},
    };
    return t;
}

QPlainTextEdit* CScriptTextDlg::Edit() const {
    return qobject_cast<QPlainTextEdit*>(GetDlgItem(kScriptTextEdit));
}

void CScriptTextDlg::SetActionLabel(const char* text) {
    // Null is stored as empty, and the stored value is what OnInitDialog shows if the dialog is
    // not created yet.
    actionLabel_ = text ? text : "";
    if (IsCreated()) plat::SetDlgItemText(this, kScriptTextActionLabel, actionLabel_);
}

void CScriptTextDlg::SetDefinedInLabel(const char* text) {
    definedInLabel_ = text ? text : "";
    if (IsCreated()) plat::SetDlgItemText(this, kScriptTextDefinedLabel, definedInLabel_);
}

void CScriptTextDlg::SetText(const char* text, long length) {
    // A copy: the caller's buffer need not outlive this call.
    if (!text)
        length = 0;
    else if (length < 0)
        length = static_cast<long>(std::strlen(text));
    // Assigning with an explicit length keeps any zero bytes inside text_; ShowText cuts them
    // later.
    text_.assign(text ? text : "", static_cast<size_t>(length));
    if (IsCreated()) ShowText();
}

void CScriptTextDlg::ShowText() {
    std::string shown;
    CLex lex(text_.data(), static_cast<long>(text_.size()));
    bool first = true;
    // The loop runs until getNextUnformLine returns null, one line per pass.
    while (const char* line = lex.getNextUnformLine()) {
        int n = lex.getLineLen();
        while (n > 0 && IsLineEnd(line[n - 1])) --n;
        // The cap applies after trimming, so line ends do not count toward CLex::kMaxLineSize.
        n = std::min(n, CLex::kMaxLineSize);
        // The separator comes before every line but the first, so the shown text has no trailing
        // line end.
        if (!first) shown += "\r\n";
        shown.append(line, static_cast<size_t>(n));
        first = false;
    }
    // The edit shows text up to a zero byte, as the system's edit did.
    shown.resize(std::strlen(shown.c_str()));
    plat::SetDlgItemText(this, kScriptTextEdit, shown);
    if (QPlainTextEdit* edit = Edit()) {
        edit->moveCursor(QTextCursor::End);
        edit->ensureCursorVisible();
    }
}

bool CScriptTextDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    plat::SetDlgItemText(this, kScriptTextActionLabel, actionLabel_);
    plat::SetDlgItemText(this, kScriptTextDefinedLabel, definedInLabel_);
    if (QPlainTextEdit* edit = Edit()) {
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setTabStopDistance(plat::DialogUnitsToPixelsX(kTabStopUnits));
    }
    ShowText();
    // Both sides must reach 40 pixels before the remembered size is used.
    if (gRememberedWidth >= kMinimumRememberedSize && gRememberedHeight >= kMinimumRememberedSize)
        resize(gRememberedWidth, gRememberedHeight);
    // LayoutEdit is called directly so the edit is placed even when no resize took place.
    LayoutEdit(size());
    return true;
}

void CScriptTextDlg::resizeEvent(QResizeEvent* event) {
    plat::DialogBase::resizeEvent(event);
    // Every resize overwrites the remembered size, including the one made in OnInitDialog.
    gRememberedWidth = event->size().width();
    gRememberedHeight = event->size().height();
    LayoutEdit(event->size());
}

void CScriptTextDlg::LayoutEdit(const QSize& client) {
    // A 400x300 client puts the edit at (4,42) with a size of 392x254; a 10x10 client gives 8x8.
    if (QPlainTextEdit* edit = Edit())
        edit->setGeometry(kEditLeft, kEditTop, std::max(client.width() - 2 * kEditLeft, kEditMinimum),
                          std::max(client.height() - kEditTop - 4, kEditMinimum));
}
