/*
 * Keeps the Views page of the project bar in step with the document's saved view settings, holding
 * all of its state in file-level globals. Install stores the bar and command route and registers
 * RunOperation. Create builds the tree or refills it, and numbers the settings' ids from 0 so tree
 * keys match them. ItemCallback turns a clicked item into an index into savedViews and opens the
 * menu, whose commands return through RunOperation. CaptureSetting and ApplySetting move camera
 * fields between the first open view of each kind and a setting's four slots, and ids are
 * renumbered on every Create, so they hold only for the current tree.
 */
#include "editor/ui/pages/view_list.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/document/commands/command_services.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_view.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/dialogs/enter_name_dlg.h"
#include "level/files/level_text_format.h"
#include "level/objects/view_renderer.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/popup_menu.h"

namespace {

constexpr unsigned kCmdAddSetting = 32964;
constexpr unsigned kCmdRestoreSetting = 32965;
constexpr unsigned kCmdDeleteSetting = 32966;
constexpr unsigned kCmdSaveSetting = 32967;
// Key of the root item; no setting can have it, since setting ids start at 0 and only grow.
constexpr int32_t kRootKey = -1;
constexpr int32_t kRootImage = 0;

// QPointer makes gBar and gTree read as null once their widgets are deleted elsewhere; gRoot is a
// raw item pointer and is cleared by hand whenever the tree is emptied or freed.
QPointer<CProjectBar> gBar;
plat::CommandTarget* gRoute = nullptr;
QPointer<CItemTreeCtrl> gTree;
QTreeWidgetItem* gRoot = nullptr;
// Index into doc->savedViews of the setting last clicked, or -1 for none or the root; ItemCallback
// sets it and every RunOperation resets it.
int gSelected = -1;
// Next setting id: Create restarts it at 0, AddSetting takes the next one, and deleting a setting
// does not give its id back.
int32_t gNextKey = 0;

// Read again on each call, so every entry point checks the session flag itself.
bool Enabled() {
    return gSettings.session.viewListEnabled != 0;
}

// The slot of a view kind; -1 for none.
int SlotOfKind(int32_t kind) {
    switch (kind) {
        case kViewTop:
            return 0;
        case kViewFront:
            return 1;
        case kViewSide:
            return 2;
        case kView3D:
            return 3;
        default:
            return -1;
    }
}

// The first open view of each kind, in view table order, with its slot.
template <typename Visit>
void ForFirstViews(Visit visit) {
    // One flag per slot, so that later views of a kind already met are skipped.
    bool seen[4] = {};
    // GetView receives &at and moves it on itself, so a skipped view still advances; the loop ends
    // when GetView returns null or writes a negative position.
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        const int slot = SlotOfKind(view->kind);
        if (slot < 0 || seen[slot]) continue;
        seen[slot] = true;
        visit(*view, slot);
    }
}

// The depth is read through ChangeViewDepth with an argument of 0; a missing renderer or any
// exception yields 0, so a capture never fails on depth.
float CurrentDepth(CZIVView& view) {
    if (!view.renderer) return 0.0f;
    try {
        return view.renderer->ChangeViewDepth(0.0f);
    } catch (...) {
        return 0.0f;
    }
}

bool ValidIndex(const CZIVDoc& doc, int index) {
    return index >= 0 && size_t(index) < doc.savedViews.size();
}

// A linear search, because tree items carry ids rather than indices; erasing a setting shifts the
// indices of the others but leaves their ids valid.
int IndexOfKey(const CZIVDoc& doc, int32_t key) {
    for (size_t i = 0; i < doc.savedViews.size(); ++i)
        if (doc.savedViews[i].id == key) return int(i);
    return -1;
}

// The name field need not be terminated: strnlen stops at the array size, so a name that fills the
// whole array is still read without running past it.
std::string NameOf(const SavedViewSetting& setting) {
    return std::string(setting.name, strnlen(setting.name, sizeof setting.name));
}

// Returns null while the page or its root does not exist; the setting stays in the document either
// way.
QTreeWidgetItem* AddItem(const SavedViewSetting& setting) {
    if (!gTree || !gRoot) return nullptr;
    return gTree->InsertItemRecord(gRoot, NameOf(setting).c_str(), false, kViewSettingImage, nullptr,
                                   &CViewList::ItemCallback, setting.id);
}

// Add and Save stay enabled with nothing selected; Save then does nothing, because SaveSetting
// needs a valid index.
plat::MenuPtr MakeViewListMenu(bool onSetting) {
    using plat::MenuItem;
    auto menu = plat::MenuModel::Create({
        MenuItem::Command("Add Views Setting", kCmdAddSetting),
        MenuItem::Command("Restore Views Setting", kCmdRestoreSetting),
        MenuItem::Command("Delete", kCmdDeleteSetting),
        MenuItem::Command("Save Views Setting", kCmdSaveSetting),
    });
    menu->EnableCommand(kCmdRestoreSetting, onSetting);
    menu->EnableCommand(kCmdDeleteSetting, onSetting);
    return menu;
}

}  // namespace

void CViewList::Install(CProjectBar* bar, plat::CommandTarget* route) {
    gBar = bar;
    gRoute = route;
    CommandServices.viewListOperation = &CViewList::RunOperation;
}

void CViewList::Remove() {
    Destroy();
    // The hook is cleared only if it still points here, so a hook installed by other code is left
    // in place.
    if (CommandServices.viewListOperation == &CViewList::RunOperation)
        CommandServices.viewListOperation = nullptr;
    gBar = nullptr;
    gRoute = nullptr;
}

void CViewList::Create() {
    if (!Enabled()) return;
    // The tree widget is made once and kept; later calls only refill it.
    if (!gTree) {
        if (!gBar) return;
        auto* tree = new CItemTreeCtrl(gBar);
        tree->Create(plat::WS_CHILD | plat::WS_BORDER | plat::WS_TABSTOP | plat::TVS_HASBUTTONS |
                         plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_SHOWSELALWAYS,
                     QRect(), gBar, kViewListTreeId);
        tree->CreateImageList();
        tree->EnableDragDrop(false);
        gTree = tree;
        gBar->AddPage(tree, "Views");
    }
    // gRoot is cleared before the new root is inserted, so no pointer to a deleted item survives
    // if the insertion fails.
    gTree->DeleteAllItems();
    gRoot = nullptr;
    gSelected = -1;
    gNextKey = 0;
    gRoot = gTree->InsertItemRecord(nullptr, "Views List", true, kRootImage, nullptr,
                                    &CViewList::ItemCallback, kRootKey);
    // Ids are given from 0 in vector order: three settings get 0, 1 and 2, and gNextKey becomes 3.
    if (CZIVDoc* doc = ZivDocument()) {
        for (SavedViewSetting& setting : doc->savedViews) {
            setting.id = gNextKey++;
            AddItem(setting);
        }
    }
    gTree->repaint();
    if (gRoot) gRoot->setExpanded(true);
}

void CViewList::Destroy() {
    gSelected = -1;
    if (!gTree) return;
    // The page comes off the bar before the tree is freed, and gRoot is dropped because its items
    // die with the tree.
    if (gBar) gBar->RemovePage(gTree);
    gTree->FreeItemRecords();
    delete gTree.data();
    gTree = nullptr;
    gRoot = nullptr;
}

void CViewList::RunOperation(int operation) {
    if (ZivDocument() && Enabled()) {
        switch (operation) {
            case kAdd:
                AddSetting();
                break;
            case kRestore:
                RestoreSetting();
                break;
            case kDelete:
                DeleteSetting();
                break;
            case kSave:
                SaveSetting();
                break;
            default:
                break;
        }
    }
    // Reset even when nothing ran, so a later command without a fresh click finds no selection.
    gSelected = -1;
}

void CViewList::AddSetting() {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !Enabled()) return;
    char proposed[32];
    // The proposed name comes from the next id: with gNextKey 7 it is "view#07", and at 123 it is
    // "view#123".
    std::snprintf(proposed, sizeof proposed, "view#%02d", int(gNextKey));
    CEnterNameDlg dialog(QApplication::activeWindow());
    dialog.SetName(proposed);
    if (dialog.DoModal() != plat::IDOK) return;
    SavedViewSetting setting;
    const std::string& name = dialog.GetName();
    // At most kViewSettingNameLength bytes of the typed name are copied, so a longer name is cut.
    std::memcpy(setting.name, name.data(), std::min<size_t>(name.size(), kViewSettingNameLength));
    // Slots of kinds with no open view keep whatever the new record was constructed with.
    CaptureSetting(setting);
    // The id must be set before AddItem, so the item's key matches later IndexOfKey lookups.
    setting.id = gNextKey++;
    doc->savedViews.push_back(setting);
    if (QTreeWidgetItem* item = AddItem(setting)) gTree->scrollToItem(item);
}

void CViewList::SaveSetting() {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !Enabled() || !ValidIndex(*doc, gSelected)) return;
    CaptureSetting(doc->savedViews[size_t(gSelected)]);
}

void CViewList::RestoreSetting() {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !Enabled() || !ValidIndex(*doc, gSelected)) return;
    ApplySetting(doc->savedViews[size_t(gSelected)]);
}

void CViewList::DeleteSetting() {
    CZIVDoc* doc = ZivDocument();
    // The index is copied first; the tree item is removed by id and the vector entry by index, and
    // both name the same setting.
    const int index = gSelected;
    if (!doc || !Enabled() || !ValidIndex(*doc, index)) return;
    const int32_t key = doc->savedViews[size_t(index)].id;
    if (gTree && gRoot) {
        gTree->DeleteChildByKey(gRoot, key);
        gTree->update();
    }
    doc->savedViews.erase(doc->savedViews.begin() + index);
}

void CViewList::CaptureSetting(SavedViewSetting& setting) {
    ForFirstViews([&setting](CZIVView& view, int slot) {
        // The slot is reset before it is filled, so no field from an earlier capture survives.
        ViewState& state = setting.states[slot];
        state = ViewState();
        state.viewId = slot;
        state.viewKind = view.kind;
        state.eye = view.eye;
        state.target = view.target;
        state.up = view.up;
        state.zoom = view.zoom;
        // Scroll positions are stored as floats; ApplySetting turns them back with
        // LevelWholeNumber.
        state.scrollX = float(view.scrollX);
        state.scrollY = float(view.scrollY);
        state.viewDepth = CurrentDepth(view);
    });
}

void CViewList::ApplySetting(const SavedViewSetting& setting) {
    // With the locks on, moving one view would drag the others along.
    const int lockViews = gViewSwitches.lockViews;
    const int lock3DView = gViewSwitches.lock3DView;
    gViewSwitches.lockViews = 0;
    gViewSwitches.lock3DView = 0;
    ForFirstViews([&setting](CZIVView& view, int slot) {
        const ViewState& state = setting.states[slot];
        // A slot whose stored kind differs from the view's kind is skipped, for example a slot
        // never filled because no view of that kind was open at capture.
        if (state.viewKind != view.kind) return;
        if (view.renderer) {
            try {
                // A failed depth change is ignored, so the position and camera are still applied.
                view.renderer->SetViewDepth(state.viewDepth);
            } catch (...) {
            }
        }
        // A side file may hold any number here: out-of-range scrolls become
        // 0 and the views refuse zooms outside their range.
        view.SetPosition2D(LevelWholeNumber(state.scrollX), LevelWholeNumber(state.scrollY), state.zoom, 0, 0,
                           1);
        view.SetCamera(state.target, state.eye, state.up, 1);
    });
    gViewSwitches.lockViews = lockViews;
    gViewSwitches.lock3DView = lock3DView;
    // One redraw after all views have moved.
    RedrawAllViews();
}

int CViewList::ItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg) {
    // The selection is recomputed on every event; the root, a null record or a key no longer in
    // the document leaves -1, which disables Restore and Delete in the menu.
    gSelected = -1;
    CZIVDoc* doc = ZivDocument();
    if (doc && record && record->item != gRoot) gSelected = IndexOfKey(*doc, record->key);
    if (event == kTreeItemDoubleClicked) {
        RestoreSetting();
    } else if (event == kTreeItemRightClicked) {
        // The items keep the states given here: the document has no update
        // handlers for them, and the usual rule would enable them all.
        plat::MenuHooks hooks;
        hooks.initPopup = [](const plat::MenuPtr&) { return false; };
        plat::TrackPopupMenu(MakeViewListMenu(gSelected >= 0), plat::TPM_RIGHTBUTTON, arg.point.x(),
                             arg.point.y() + 1, gRoute, hooks);
    }
    return 1;
}

CItemTreeCtrl* CViewList::Tree() {
    return gTree;
}

int CViewList::SelectedIndex() {
    return gSelected;
}

int32_t CViewList::NextKey() {
    return gNextKey;
}
