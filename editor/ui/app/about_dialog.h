/*
 * Declares the About dialog with its template builder and init override, the dialog and
 * version-control ids, and the version string shown after a leading " V".
 */
#pragma once
// Dialog 100, "About ZIV": the program's name and version.

#include "platform/ui/dialog_base.h"

inline constexpr int kAboutDialogId = 100;
inline constexpr int kAboutVersionText = 1404;
inline constexpr const char kEditorVersionText[] = "5.33";

class CAboutDlg : public plat::DialogBase {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;
};
