#pragma once
// Dialog 153, "Choose BYX Object": the renderer plug-ins of the program
// folder in two lists, those that draw the 2-D views and those that draw
// the 3-D view, with the plug-in in use checked. One row of a list is
// checked at a time and a click on the checked row leaves it checked; OK
// takes each list's checked row. There is no Cancel button: closing the
// dialog any other way chooses nothing.

#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/dialog_base.h"

class QTreeWidget;
class QTreeWidgetItem;

class CChooseRendererDlg : public plat::DialogBase {
public:
    static constexpr int kDialogId = 153;
    static constexpr int kList2D = 1290;
    static constexpr int kList3D = 1291;
    static constexpr const char* kDefaultName = "BYXBase.DLL";

    // The names in use (checked when listed) and the folder searched.
    CChooseRendererDlg(std::string name2D, std::string name3D, std::string folder, QWidget* parent = nullptr);

    // After OK: the checked names ("BYXBase.DLL" for a list without one).
    const std::string& Chosen2D() const { return chosen_[0]; }
    const std::string& Chosen3D() const { return chosen_[1]; }
    // The names listed, in row order.
    std::vector<std::string> Rows(int listId) const;
    // The checked row of a list, -1 for none.
    int CheckedRow(int listId) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct List {
        QTreeWidget* tree = nullptr;
        int lastChecked = -1;
        bool updating = false;
    };
    void Fill(List& list, int capsBit, const std::string& current);
    void OnItemChanged(List& list, QTreeWidgetItem* item);
    List& ListOf(int listId) { return listId == kList3D ? lists_[1] : lists_[0]; }
    const List& ListOf(int listId) const { return listId == kList3D ? lists_[1] : lists_[0]; }

    std::string current_[2];
    std::string folder_;
    std::string chosen_[2];
    List lists_[2];
};

// The template of dialog 153.
plat::DialogTemplate ChooseRendererTemplate();
