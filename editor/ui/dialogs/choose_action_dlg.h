#pragma once
// Dialog 165, Choose Action: picks an action of the game's scripts by name.
// The list shows the actions the script scanner found, except the internal
// ones whose names start with '_'; the edit above it takes any name, so an
// internal action can still be typed in.

#include <string>

#include "platform/ui/dialog_base.h"

class CProjectScripts;

inline constexpr int kChooseActionDialogId = 165;
inline constexpr int kChooseActionList = 1364;
inline constexpr int kChooseActionEdit = 1088;

class CChooseActionDlg : public plat::DialogBase {
public:
    // actions may be null (an empty list); currentName may be null.
    CChooseActionDlg(const CProjectScripts* actions, const char* currentName, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    // After OK: the text of the edit. Before: the current name, or empty
    // when no listed action starts with it.
    const std::string& GetChosenName() const { return chosen_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    const CProjectScripts* actions_;
    std::string chosen_;
};

// Runs the dialog modally over the actions; the chosen name, or an empty text
// after Cancel.
std::string RunChooseActionDialog(const CProjectScripts& actions, const char* currentName,
                                  QWidget* parent = nullptr);
// Makes the dialog the document's action chooser (action_chooser.h).
void InstallChooseActionDialog();
