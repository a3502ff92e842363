#pragma once
// Dialog 212, WAD Manager: the level's texture archives by file name, and the
// archive operations on them. New and Add are always offered; Build needs a
// listed archive (it writes the level's own archive of the textures it uses
// and does not list it); Save and Remove need a selected name.
#include <string>

#include "platform/ui/dialog_base.h"

class CZIVDoc;

inline constexpr int kWadManagerDialogId = 212;
inline constexpr int kWadManagerList = 1390;
inline constexpr int kWadManagerName = 1391;
inline constexpr int kWadManagerNew = 1393;
inline constexpr int kWadManagerAdd = 1281;
inline constexpr int kWadManagerSave = 1394;
inline constexpr int kWadManagerBuild = 1392;
inline constexpr int kWadManagerRemove = 1287;

class CWadManagerDlg : public plat::DialogBase {
public:
    explicit CWadManagerDlg(CZIVDoc& doc, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    void FillList();
    void UpdateButtons();
    const std::string& SelectedName() const { return selected_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    CZIVDoc& doc_;
    std::string selected_;
};
