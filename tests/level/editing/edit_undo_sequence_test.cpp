// Long random sequences of structural edits and undos on a small level:
// every undo must give back, byte for byte, the level as it was before the
// step it takes back. Objects lost, freed twice or left behind show up under
// the sanitizers the tests run with.
//
// The test keeps its own picture of the undo list: the level text before
// each step that was pushed. Edits that clear the list (grouping,
// ungrouping, moving into a group) clear the picture; hollowing records no
// step and clears nothing, so the steps before it can no longer give back
// their texts (they are still undone, unchecked).

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "level/editing/geometry_edits.h"
#include "level/editing/structural_edits.h"
#include "level/entities/light_entity.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

enum class Edit {
    kInsert,
    kDelete,
    kGroup,
    kUngroup,
    kMoveIntoGroup,
    kSubtract,
    kHollow,
    kPaste,
    kUndo,
};

const char* EditName(Edit e) {
    static const char* const kNames[] = {"insert",   "delete", "group", "ungroup", "move into group",
                                         "subtract", "hollow", "paste", "undo"};
    return kNames[int(e)];
}

class EditUndoSequenceTest : public TreeEditTest {
protected:
    // Root: A, B, C (blocks), Hall (D, a light, Inner (E, F)), Yard (G, H).
    void BuildLevel() {
        AddBox({-32, -32, -32}, {32, 32, 32}, {0, 0, 32});
        AddBox({-16, -16, -16}, {16, 16, 16}, {40, 0, 16});
        AddBox({-16, -16, -16}, {16, 16, 16}, {256, 0, 16});
        CGroupObj* hall = AddGroup({0, 512, 0});
        hall->SetName("Hall");
        AddBox({-16, -16, -16}, {16, 16, 16}, {32, 0, 16}, hall);
        CLevelObj* light = CLevelObj::Create(OBJ_LIGHT);
        light->SetPosition(CVec3(0, 0, 96), 0);
        hall->AppendChild(light);
        doc_->AddObjectTreeItems(light, hall);
        CGroupObj* inner = AddGroup({64, 0, 0}, hall);
        inner->SetName("Inner");
        AddBox({-8, -8, -8}, {8, 8, 8}, {0, 0, 8}, inner);
        AddBox({-8, -8, -8}, {40, 8, 8}, {12, 0, 8}, inner);
        CGroupObj* yard = AddGroup({-512, 0, 0});
        yard->SetName("Yard");
        AddBox({-64, -64, -8}, {64, 64, 8}, {0, 0, 0}, yard);
        AddBox({-16, -16, -16}, {16, 16, 16}, {0, 0, 24}, yard);
        root_->Update(CMat4(), kRebuildEdges | kRebuildNormals);
    }

    // Every object below the root, in pre-order.
    std::vector<CLevelObj*> Objects() const {
        std::vector<CLevelObj*> all;
        root_->ForEach(
            [](CLevelObj* o, void* user) {
                static_cast<std::vector<CLevelObj*>*>(user)->push_back(o);
                return 1;
            },
            &all);
        all.erase(all.begin());
        return all;
    }
    std::vector<CLevelObj*> OfFamily(uint32_t family) const {
        std::vector<CLevelObj*> out;
        for (CLevelObj* o : Objects())
            if (IsObjFamily(o->type, family)) out.push_back(o);
        return out;
    }
    // The root and every group: where objects can go.
    std::vector<CGroupObj*> Groups() const {
        std::vector<CGroupObj*> out{root_};
        for (CLevelObj* o : OfFamily(OBJ_GROUP)) out.push_back(static_cast<CGroupObj*>(o));
        return out;
    }
    template <typename T>
    T Pick(const std::vector<T>& from) {
        return from[random_() % from.size()];
    }

    // A few objects anywhere; often a group together with something inside it.
    std::vector<CLevelObj*> PickSeveral() {
        const std::vector<CLevelObj*> all = Objects();
        std::vector<CLevelObj*> list;
        if (all.empty()) return list;
        const std::vector<CLevelObj*> groups = OfFamily(OBJ_GROUP);
        if (!groups.empty() && random_() % 2) {
            auto* group = static_cast<CGroupObj*>(Pick(groups));
            std::vector<CLevelObj*> inside;
            group->ForEach(
                [](CLevelObj* o, void* user) {
                    static_cast<std::vector<CLevelObj*>*>(user)->push_back(o);
                    return 1;
                },
                &inside);
            list.push_back(group);
            if (inside.size() > 1)
                list.insert(list.begin() + long(random_() % 2), inside[1 + random_() % (inside.size() - 1)]);
        }
        const int more = int(random_() % 3);
        for (int i = 0; i < more; ++i) list.push_back(Pick(all));
        return list;
    }

    void Apply(Edit edit) {
        switch (edit) {
            case Edit::kInsert: {
                CBlockObj* block = MakeBoxBlock({-8, -8, -8}, {8, 8, 8});
                block->SetPosition(CVec3(float(int(random_() % 64) * 16 - 512), 0, 8), 0);
                doc_->AddObject(block, Pick(Groups()));
                break;
            }
            case Edit::kDelete: {
                const std::vector<CLevelObj*> list = PickSeveral();
                if (list.size() == 1)
                    doc_->DeleteObject(list[0]);
                else
                    doc_->DeleteObjects(&list);
                break;
            }
            case Edit::kGroup: {
                CGroupObj* parent = Pick(Groups());
                if (parent->GetChildCount() < 2) return;
                std::vector<CLevelObj*> list;
                const int count = 2 + int(random_() % 2);
                for (int i = 0; i < count; ++i)
                    list.push_back(parent->GetChild(int(random_() % parent->GetChildCount())));
                doc_->GroupSelection(list);
                break;
            }
            case Edit::kUngroup: {
                const std::vector<CLevelObj*> groups = OfFamily(OBJ_GROUP);
                if (!groups.empty()) doc_->Ungroup(Pick(groups));
                break;
            }
            case Edit::kMoveIntoGroup: {
                const std::vector<CLevelObj*> all = Objects();
                if (!all.empty()) doc_->MoveIntoGroup(Pick(all), Pick(Groups()), 0);
                break;
            }
            case Edit::kSubtract: {
                const std::vector<CLevelObj*> blocks = OfFamily(OBJ_BLOCK);
                if (!blocks.empty()) doc_->SubtractObject(Pick(blocks));
                break;
            }
            case Edit::kHollow: {
                const std::vector<CLevelObj*> blocks = OfFamily(OBJ_BLOCK);
                if (blocks.empty()) return;
                CLevelObj* block = Pick(blocks);
                // The editor hollows the current object, which lies in the current group.
                SetCurrentGroup(ParentGroup(block));
                doc_->HollowObject(&block);
                SetCurrentGroup(root_);
                break;
            }
            case Edit::kPaste: {
                const std::vector<CLevelObj*> all = Objects();
                if (all.empty()) return;
                std::vector<CLevelObj*> list{Pick(all)};
                if (random_() % 2) list.push_back(Pick(all));
                doc_->CopyObjects(&list);
                counts_.mouseKnown = random_() % 2;
                counts_.mouse.Set(float(int(random_() % 32) * 32), float(int(random_() % 32) * 32), 0);
                SetCurrentGroup(Pick(Groups()));
                doc_->Paste();
                SetCurrentGroup(root_);
                break;
            }
            case Edit::kUndo:
                break;
        }
    }

    // One edit or undo, checked against the picture of the undo list.
    // text_ holds the level's text before the step and after it.
    void Step(Edit edit) {
        const std::string before = text_;
        if (edit == Edit::kUndo) {
            const bool had = CanUndo() != 0;
            ASSERT_EQ(Undo(), had ? 1 : 0);
            text_ = TreeText();
            if (!had) return;
            ASSERT_FALSE(picture_.empty());
            if (picture_.back()) {
                ASSERT_EQ(text_, *picture_.back());
            }
            picture_.pop_back();
            return;
        }
        const CUndoStep* head = GetUndoHead();
        const int steps = GetUndoStepCount();
        Apply(edit);
        text_ = TreeText();
        if (GetUndoStepCount() == 0 && steps > 0) {
            picture_.clear();
        } else if (GetUndoHead() != head) {
            picture_.push_back(before);
            if (int(picture_.size()) > gSettings.session.undoDepth) picture_.erase(picture_.begin());
        } else if (text_ != before) {
            // Only these change the level without a step of their own.
            ASSERT_TRUE(edit == Edit::kHollow || edit == Edit::kGroup || edit == Edit::kUngroup)
                << EditName(edit) << " changed the level without recording it";
            if (edit == Edit::kHollow)
                for (auto& text : picture_) text.reset();
            else
                ASSERT_TRUE(picture_.empty());
        }
        ASSERT_EQ(int(picture_.size()), GetUndoStepCount()) << "after " << EditName(edit);
    }

    // The whole tree in the level writer's text. The prefab form of the root
    // holds every record but the level's own, without the side file, which
    // halves the writing this test does after every step.
    std::string TreeText() {
        const std::string path = temp_.file("tree.lvx");
        EXPECT_TRUE(WritePrefabSource(path.c_str(), root_, 1));
        return testing_support::ReadText(path);
    }

    std::mt19937 random_;
    std::vector<std::optional<std::string>> picture_;
    std::string text_;
};

constexpr uint32_t kSeeds = 40;
constexpr int kEditsPerSeed = 40;

TEST_F(EditUndoSequenceTest, UndoingGivesEveryLevelBackByteForByte) {
    // Undo as often as anything else, so the list rarely fills up.
    const Edit kinds[] = {Edit::kInsert,  Edit::kDelete,        Edit::kDelete,   Edit::kGroup,
                          Edit::kUngroup, Edit::kMoveIntoGroup, Edit::kSubtract, Edit::kHollow,
                          Edit::kPaste,   Edit::kUndo,          Edit::kUndo,     Edit::kUndo};
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_.seed(seed);
        FreeUndo();
        ClearObjectClipboard();
        doc_->ReleaseSelection();
        ASSERT_TRUE(doc_->treeState->CreateRoot());
        root_ = gLevelState.root;
        SetCurrentGroup(root_);
        BuildLevel();
        picture_.clear();
        text_ = TreeText();
        for (int i = 0; i < kEditsPerSeed; ++i) {
            const Edit edit = kinds[random_() % std::size(kinds)];
            SCOPED_TRACE(std::to_string(i) + ": " + EditName(edit));
            Step(edit);
            if (HasFatalFailure()) return;
        }
        // Take back everything the list still holds.
        while (CanUndo()) {
            Step(Edit::kUndo);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tree_edit_test
