#pragma once
// What the side-file target and its seed writer share: the editor state around the side file,
// without windows. A small level tree of our own, each object with an item in a stand-in Objects
// tree that remembers which items were opened, and the open views as the view windows would
// describe themselves: one for every view state that holds a kind (the reader gives every view
// it takes one), captioned for its kind, with a frame where its layout slot has a rectangle.
// While a SideFileLevel lives, its tree is the level's and its hooks are installed.
#include <array>
#include <set>

#include "editor/document/project_pages.h"
#include "editor/ui/controls/tree_item_record.h"
#include "level/blocks/block_object.h"
#include "level/entities/light_entity.h"
#include "level/files/level_text_format.h"
#include "level/objects/group_object.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"

namespace fuzz {

class SideFileLevel {
public:
    // Root, Group (Block, Group (Light, Block)), Block, Light, an empty Group: nine objects,
    // numbered in that order.
    SideFileLevel() {
        root_.type = OBJ_ROOT;
        root_.SetName("Root");
        auto* outer = new CGroupObj;
        auto* inner = new CGroupObj;
        inner->AppendChild(new CLightEntity);
        inner->AppendChild(new CBlockObj);
        outer->AppendChild(new CBlockObj);
        outer->AppendChild(inner);
        root_.AppendChild(outer);
        root_.AppendChild(new CBlockObj);
        root_.AppendChild(new CLightEntity);
        root_.AppendChild(new CGroupObj);
        count_ = root_.Renumber();
        root_.ForEach(&SideFileLevel::GiveItem, this);

        current_ = this;
        savedPages_ = ProjectPageHooks;
        savedFiles_ = LevelFileServices;
        ProjectPageHooks.isObjectsTreeShown = [] { return 1; };
        ProjectPageHooks.expandTreeItem = [](TreeItemRecord* item) {
            current_->expanded_.insert(static_cast<const CLevelObj*>(item->userData));
        };
        LevelFileServices.IsTreeItemExpanded = [](const CLevelObj* object) {
            return current_->expanded_.count(object) ? 1 : 0;
        };
        LevelFileServices.GetOpenView = &OpenView;
        gLevelState.root = &root_;
    }
    ~SideFileLevel() {
        gLevelState.root = nullptr;
        ProjectPageHooks = savedPages_;
        LevelFileServices = savedFiles_;
        current_ = nullptr;
    }
    SideFileLevel(const SideFileLevel&) = delete;
    SideFileLevel& operator=(const SideFileLevel&) = delete;

    CGroupObj* Root() { return &root_; }
    int Count() const { return count_; }
    // The object of the number, or null.
    CLevelObj* Object(int index) {
        return index >= 0 && index < count_ ? objects_[static_cast<size_t>(index)] : nullptr;
    }
    // Opens the object's item as the tree would.
    void Expand(CLevelObj* object) { ExpandObjectTreeItem(object); }

private:
    static constexpr int kMaxObjects = 9;

    static int GiveItem(CLevelObj* object, void* user) {
        auto& level = *static_cast<SideFileLevel*>(user);
        const auto n = static_cast<size_t>(object->index);
        level.objects_[n] = object;
        level.items_[n].userData = object;
        object->treeItem = &level.items_[n];
        return 1;
    }

    static int OpenView(int slot, OpenViewInfo& out) {
        if (slot < 0 || slot >= CViewStatePrefs::kSlotCount) return 0;
        const ViewState& s = gSettings.viewState.viewStates[static_cast<size_t>(slot)];
        const char* caption = s.viewKind == kViewTop     ? "Top (XY)"
                              : s.viewKind == kViewSide  ? "Side (YZ)"
                              : s.viewKind == kViewFront ? "Back (XZ)"
                              : s.viewKind == kView3D    ? "3D View"
                                                         : nullptr;
        if (!caption) return 0;
        out = OpenViewInfo();
        out.caption = caption;
        out.kind = s.viewKind;
        out.eye = s.eye;
        out.target = s.target;
        out.up = s.up;
        out.zoom = s.zoom;
        // A window scrolls by whole pixels.
        out.scrollX = LevelWholeNumber(s.scrollX);
        out.scrollY = LevelWholeNumber(s.scrollY);
        out.viewDepth = s.viewDepth;
        const LayoutSlot& frame = gSettings.viewState.slots[static_cast<size_t>(slot)];
        if (frame.left != 0 || frame.top != 0 || frame.right != 0 || frame.bottom != 0) {
            out.frameStyle = 0x16cf0000;  // a child frame's style
            out.left = frame.left;
            out.top = frame.top;
            out.right = frame.right;
            out.bottom = frame.bottom;
        }
        return 1;
    }

    static inline SideFileLevel* current_ = nullptr;

    // Before the tree, so that the items outlive the objects that point at them.
    std::array<TreeItemRecord, kMaxObjects> items_{};
    CGroupObj root_;
    int count_ = 0;
    std::array<CLevelObj*, kMaxObjects> objects_{};
    std::set<const CLevelObj*> expanded_;
    ProjectPageHookSet savedPages_;
    LevelFileServiceSet savedFiles_;
};

}  // namespace fuzz
