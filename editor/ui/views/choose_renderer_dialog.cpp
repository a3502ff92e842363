/*
 * Builds the renderer chooser. The template gives two single-column lists, and OnInitDialog fills
 * them from the plug-ins found in the folder. OnItemChanged keeps one checked row per list, and
 * OnOK turns each list's last checked row into a chosen name. Each List ties a tree to its
 * remembered checked row and to a flag that stops the list's own check changes from re-entering
 * the handler.
 */
#include "editor/ui/views/choose_renderer_dialog.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "editor/ui/views/plugin_files.h"
#include "level/objects/view_renderer.h"
#include "platform/ui/ansi_text.h"

plat::DialogTemplate ChooseRendererTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CChooseRendererDlg::kDialogId;
    t.caption = "Choose BYX Object";
    t.cx = 196;
    t.cy = 150;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t list =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    t.controls = {
        {kStaticClass, -1, "2-d Views:", 7, 7, 88, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {kListViewClass, CChooseRendererDlg::kList2D, "", 7, 17, 88, 104, list, WS_EX_CLIENTEDGE},
        {kStaticClass, -1, "3-d Views:", 101, 7, 88, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {kListViewClass, CChooseRendererDlg::kList3D, "", 101, 17, 88, 104, list, WS_EX_CLIENTEDGE},
        {kButtonClass, 1, "OK", 73, 128, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    return t;
}

CChooseRendererDlg::CChooseRendererDlg(std::string name2D, std::string name3D, std::string folder,
                                       QWidget* parent)
    : plat::DialogBase(ChooseRendererTemplate(), parent), folder_(std::move(folder)) {
    current_[0] = std::move(name2D);
    current_[1] = std::move(name3D);
}

bool CChooseRendererDlg::OnInitDialog() {
    lists_[0].tree = qobject_cast<QTreeWidget*>(GetDlgItem(kList2D));
    lists_[1].tree = qobject_cast<QTreeWidget*>(GetDlgItem(kList3D));
    // The folder is searched once, and the same plug-in list feeds both trees; each tree keeps
    // only the plug-ins whose caps carry its bit.
    const std::vector<RendererPluginInfo> plugins = FindRendererPlugins(folder_);
    for (int i = 0; i < 2; ++i) {
        List& list = lists_[i];
        if (!list.tree) continue;
        list.tree->setHeaderLabels({QStringLiteral("BYX Object")});
        list.tree->header()->setStretchLastSection(false);
        list.tree->setColumnWidth(0, 120);
        // The lambda holds a reference to an element of lists_, a member that lives as long as the
        // dialog.
        QObject::connect(list.tree, &QTreeWidget::itemChanged, list.tree,
                         [this, &list](QTreeWidgetItem* item, int) { OnItemChanged(list, item); });
        const int32_t bit = i == 0 ? kByxCaps2D : kByxCaps3D;
        // Setting check states while filling fires itemChanged; updating makes OnItemChanged
        // ignore those calls.
        list.updating = true;
        for (const RendererPluginInfo& plugin : plugins) {
            if (!(plugin.caps & bit)) continue;
            auto* item = new QTreeWidgetItem(list.tree, {plat::FromAnsi(plugin.name)});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const bool checked = SameRendererName(plugin.name, current_[i]);
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            // If several rows match the name in use, lastChecked ends on the last of them.
            if (checked) list.lastChecked = list.tree->indexOfTopLevelItem(item);
        }
        list.updating = false;
    }
    return plat::DialogBase::OnInitDialog();
}

void CChooseRendererDlg::OnItemChanged(List& list, QTreeWidgetItem* item) {
    if (list.updating || !item) return;
    // Unchecking the other rows fires itemChanged again for each of them; the flag keeps those
    // calls from running this logic.
    list.updating = true;
    const int row = list.tree->indexOfTopLevelItem(item);
    if (item->checkState(0) == Qt::Checked) {
        list.lastChecked = row;
        for (int i = 0; i < list.tree->topLevelItemCount(); ++i)
            if (i != row) list.tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    } else if (row == list.lastChecked) {
        // The checked row cannot be unchecked.
        item->setCheckState(0, Qt::Checked);
    }
    list.updating = false;
}

std::vector<std::string> CChooseRendererDlg::Rows(int listId) const {
    std::vector<std::string> rows;
    const List& list = ListOf(listId);
    if (!list.tree) return rows;
    for (int i = 0; i < list.tree->topLevelItemCount(); ++i)
        rows.push_back(plat::ToAnsi(list.tree->topLevelItem(i)->text(0)));
    return rows;
}

int CChooseRendererDlg::CheckedRow(int listId) const {
    // Read from lastChecked, which the fill and OnItemChanged keep, not from the items' check
    // states.
    return ListOf(listId).lastChecked;
}

void CChooseRendererDlg::OnOK() {
    for (int i = 0; i < 2; ++i) {
        const List& list = lists_[i];
        chosen_[i] = kDefaultName;
        // A list with no checked row, or with an index past its rows, yields kDefaultName.
        if (list.tree && list.lastChecked >= 0 && list.lastChecked < list.tree->topLevelItemCount())
            chosen_[i] = plat::ToAnsi(list.tree->topLevelItem(list.lastChecked)->text(0));
    }
    EndDialog(plat::IDOK);
}
