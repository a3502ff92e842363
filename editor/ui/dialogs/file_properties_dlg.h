#pragma once
// Dialog 166, File Properties: what the editor knows about one resource file
// of the project: its full path, whether it was found (and when it was last
// written), how many references it has and which script lines define it.
// The dialog has no buttons: it closes with Escape or its close box.

#include "platform/ui/dialog_base.h"

class CResourceEntry;

inline constexpr int kFilePropertiesDialogId = 166;
inline constexpr int kFilePropertiesName = 1088;
inline constexpr int kFilePropertiesPresent = 1367;
inline constexpr int kFilePropertiesTime = 1368;
inline constexpr int kFilePropertiesTimeLabel = 1370;
inline constexpr int kFilePropertiesDefinedLabel = 1371;
inline constexpr int kFilePropertiesCountLabel = 1373;
inline constexpr int kFilePropertiesCount = 1374;
inline constexpr int kFilePropertiesDefined = 1089;

class CFilePropertiesDlg : public plat::DialogBase {
public:
    // Without an entry the dialog shows nothing.
    explicit CFilePropertiesDlg(CResourceEntry* entry, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;

private:
    CResourceEntry* entry_;
};
