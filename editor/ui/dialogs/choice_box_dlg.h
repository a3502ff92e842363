#pragma once
// Dialog 168, the three-button message box: a text and up to three buttons
// captioned with strings of the string table; the box answers with the
// string id of the button pressed, 0 for Escape or the close box. The
// document core's ButtonMessageBox runs it.

#include <string>

#include "platform/ui/dialog_base.h"

inline constexpr int kChoiceBoxDialogId = 168;
inline constexpr int kChoiceBoxButton1 = 1375;
inline constexpr int kChoiceBoxButton2 = 1376;
inline constexpr int kChoiceBoxButton3 = 1377;
inline constexpr int kChoiceBoxText = 1378;
// Pixels between two buttons.
inline constexpr int kChoiceBoxButtonGap = 5;

class CChoiceBoxDlg : public plat::DialogBase {
public:
    // text may be null; a button id 0 means no such button.
    CChoiceBoxDlg(const char* text, int buttonId1, int buttonId2, int buttonId3, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    // Enter presses no button of its own: only the three buttons answer.
    void OnOK() override;
    void OnCancel() override;
    QString MessageText() const override;

private:
    // The visible buttons side by side, 5 pixels apart, centred on the window.
    void ArrangeButtons();

    bool hasText_;
    std::string text_;
    int buttonIds_[3];
};

// Runs the box modally; the answer as above.
int RunChoiceBox(const char* text, int buttonId1, int buttonId2, int buttonId3);
// Makes RunChoiceBox the document core's ButtonMessageBox.
void InstallChoiceBox();
