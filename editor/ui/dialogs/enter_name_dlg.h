#pragma once
// Dialog 171, Enter Name: asks for one line of text (the name of a saved
// camera view, a texture's new name). The caller presets the name and reads
// it back after a run that ended with OK; Cancel and Escape leave it as it
// was.

#include <string>

#include "platform/ui/dialog_base.h"

inline constexpr int kEnterNameDialogId = 171;
inline constexpr int kEnterNameEdit = 1088;

class CEnterNameDlg : public plat::DialogBase {
public:
    explicit CEnterNameDlg(QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    // Presets the name (null: empty); shown at once when the dialog is open.
    void SetName(const char* text);
    const std::string& GetName() const { return name_; }

protected:
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    std::string name_;
};
