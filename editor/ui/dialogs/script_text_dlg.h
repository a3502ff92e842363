#pragma once
// Dialog 167, the script text viewer: an action's source text shown
// read-only under two label lines ("Action: ...", "Defined in: ..."). The
// dialog can be resized; the size it had last is kept for the whole run and
// used at the next opening.

#include <string>

#include "platform/ui/dialog_base.h"

class QPlainTextEdit;

inline constexpr int kScriptTextDialogId = 167;
inline constexpr int kScriptTextActionLabel = 1374;
inline constexpr int kScriptTextDefinedLabel = 1375;
inline constexpr int kScriptTextEdit = 1088;

class CScriptTextDlg : public plat::DialogBase {
public:
    explicit CScriptTextDlg(QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    // The label lines; null clears one. Shown at once when the dialog is open.
    void SetActionLabel(const char* text);
    void SetDefinedInLabel(const char* text);
    // The text to show: length bytes, or up to the terminating zero for -1.
    // Each line is shown without its line end and cut at 1024 characters.
    void SetText(const char* text, long length);

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowText();
    void LayoutEdit(const QSize& client);
    QPlainTextEdit* Edit() const;

    std::string actionLabel_ = "Action:";
    std::string definedInLabel_ = "Defined in:";
    std::string text_;
};
