#pragma once
// Dialog 176, Find Object: selects a block or an entity by the number under
// which the level source names it (blocks from 0, entities from 1). The kind
// and the number asked for last are kept for the whole run and shown again
// at the next opening.

#include "platform/ui/dialog_base.h"

class CLevelDocument;

inline constexpr int kFindObjectDialogId = 176;
inline constexpr int kFindObjectKind = 1415;    // combo box: "Block", "Entity"
inline constexpr int kFindObjectNumber = 1416;  // integer spin edit

class CFindObjectDlg : public plat::DialogBase {
public:
    // The document is kept only while it holds a level; without one the
    // dialog shows nothing and OK just closes it.
    explicit CFindObjectDlg(CLevelDocument* document, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CLevelDocument* document_;
};
