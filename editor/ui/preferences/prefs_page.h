#pragma once
// CPrefsPage: the base of the Preferences dialog's pages. Each page is a
// child dialog that keeps working values and an undo point of its own
// settings; the dialog's Default, Undo and Apply buttons work on the page
// shown through the operations below, and OK and Cancel on every page. A
// page enables and disables the dialog's buttons through its owner.

#include <QAbstractButton>

#include "editor/ui/controls/subclass_control.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_template.h"

class CPreferencesDlg;

// The dialog's buttons that the pages enable and disable.
inline constexpr int kPrefsDefaultButton = 1012;
inline constexpr int kPrefsApplyButton = 1013;
inline constexpr int kPrefsUndoButton = 1014;

class CPrefsPage : public plat::DialogBase {
public:
    explicit CPrefsPage(plat::DialogTemplate dialogTemplate);

    // Set by the dialog's initialisation; null before.
    CPreferencesDlg* owner = nullptr;

    // The values the page had when it was opened or last applied.
    virtual void Undo() = 0;
    // The page's default values.
    virtual void LoadDefaults() = 0;
    // The page's values become the live settings and the new undo point.
    virtual void Apply() = 0;
    virtual void CancelIfModified() { Undo(); }
    // What OK does on the page.
    virtual void OkApply() { Apply(); }
    // Called with 1 when the page is shown, 0 when it is hidden; sets the
    // dialog's buttons.
    virtual void Activate(int shown) = 0;

protected:
    // Enables one of the dialog's buttons (Default, Undo, Apply).
    void EnableOwnerButton(int id, bool enable);
    // Escape and Enter inside a page are the dialog's: a page never ends by
    // itself.
    void OnOK() override;
    void OnCancel() override;
};

// A page's template: a child dialog of the size (dialog units), no caption.
plat::DialogTemplate PrefsPageTemplate(int id, int cx, int cy);
