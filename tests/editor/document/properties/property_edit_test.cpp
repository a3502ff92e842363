// Edits made through the property pages: one undo step each (one for a held
// arrow, one for a field typed into), the document marked modified, Undo
// giving the old values back to the same objects and the material table.

#include "editor/document/properties/property_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "editor/document/properties/block_page_rules.h"
#include "level/editing/undo_stack.h"
#include "level/entities/light_entity.h"
#include "level/objects/group_object.h"
#include "level/services/material_entry.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/level/block_test_shapes.h"

namespace {

// Each test gets a new document with a light under the root. The modified flag is cleared, so only
// the test's own edits mark the document.
class PropertyEditTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc = new CZIVDoc;
        ASSERT_TRUE(doc->OnNewDocument());
        light = new CLightEntity;
        ASSERT_TRUE(doc->InsertObject(light, gLevelState.root));
        doc->SetModifiedFlag(0);
    }
    void TearDown() override {
        // Reset drops any edit still open, so it cannot join the next test's steps.
        PropertyEdit::Reset();
        DocTest::TearDown();
    }
    // When the range already equals the value, the light is left untouched and false is returned,
    // so Apply sees no change and records nothing. A new light's range is 300.
    static bool SetRange(CLightEntity* l, float value) {
        return PropertyEdit::Apply(l, PropertyEdit::kContent, [&] {
            if (l->range == value) return false;
            l->SetRange(value);
            return true;
        });
    }
    CZIVDoc* doc = nullptr;
    CLightEntity* light = nullptr;
};

// Each changing Apply is its own step, and the two undos put 450 and then 300 back into the same
// light.
TEST_F(PropertyEditTest, AChangeIsOneUndoStepAndMarksTheDocument) {
    EXPECT_TRUE(SetRange(light, 450.0f));
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_TRUE(SetRange(light, 500.0f));
    EXPECT_EQ(GetUndoStepCount(), 2);

    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light->range, 450.0f) << "the same object takes the old value";
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light->range, 300.0f);
}

TEST_F(PropertyEditTest, AnUnchangedValueLeavesNoStepAndNoMark) {
    EXPECT_FALSE(SetRange(light, 300.0f));
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(GetRecordingActionCount(), -1);
    EXPECT_EQ(doc->IsModified(), 0);
}

TEST_F(PropertyEditTest, AHeldArrowIsOneStep) {
    // While the edit is open, the ten Applies move the range from 305 to 300 + 5 · 10 = 350 but
    // commit nothing; End turns them into one step.
    PropertyEdit::Begin({light}, PropertyEdit::kContent);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(SetRange(light, 300.0f + 5.0f * float(i)));
    EXPECT_EQ(GetUndoStepCount(), 0) << "nothing committed while the arrow is held";
    PropertyEdit::End();
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(light->range, 350.0f);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light->range, 300.0f);

    // A press that changed nothing leaves nothing.
    PropertyEdit::Begin({light}, PropertyEdit::kContent);
    PropertyEdit::End();
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_FALSE(PropertyEdit::IsOpen());
}

// Once ClearUndo removes the open edit's step, the next Apply records a step of its own and closes
// the edit.
TEST_F(PropertyEditTest, AStepTheHistoryDroppedIsNoLongerJoined) {
    PropertyEdit::Begin({light}, PropertyEdit::kContent);
    ClearUndo();
    EXPECT_TRUE(SetRange(light, 310.0f));
    EXPECT_EQ(GetUndoStepCount(), 1) << "a step of its own";
    EXPECT_FALSE(PropertyEdit::IsOpen());
}

// Three boxes, each 64 units wide, sit side by side along x. One Apply over all of them is one
// step, whichever blocks the click changes.
TEST_F(PropertyEditTest, AClickOverSeveralBlocksIsOneStep) {
    std::vector<CBlockObj*> blocks;
    std::vector<CLevelObj*> objects;
    for (int i = 0; i < 3; ++i) {
        CBlockObj* b = MakeBoxBlock(CVec3(64.0f * float(i), 0, 0), CVec3(64.0f * float(i + 1), 64, 64));
        ASSERT_TRUE(doc->InsertObject(b, gLevelState.root));
        blocks.push_back(b);
        objects.push_back(b);
    }
    // Face 2 of the middle block holds kFaceSky plus bit 20. The checked click turns the sky flag
    // into kFaceFlat and keeps bit 20, and Undo brings the sky flag back.
    blocks[1]->surfaces[2].faceFlags = kFaceSky | (1 << 20);
    EXPECT_TRUE(PropertyEdit::Apply(objects, PropertyEdit::kContent, [&] {
        bool changed = false;
        ApplyMultiBlockClick(blocks, 1282, TriState::kChecked, &changed);
        return changed;
    }));
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(blocks[1]->surfaces[2].faceFlags, kFaceFlat | (1 << 20));
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetUndoStepCount(), 0);
    // The blocks are the same objects, back as they were.
    EXPECT_EQ(blocks[1]->surfaces[2].faceFlags, kFaceSky | (1 << 20));
    EXPECT_EQ(blocks[0]->surfaces[0].faceFlags & kFaceShadingMask, kFaceShaded);
    // The root holds the light and the three blocks: undo put values back in place and added or
    // removed no object.
    EXPECT_EQ(gLevelState.root->children.size(), 4u);
}

// Random clicks on the "<blocks>" boxes, held presses and undos, with a
// fixed seed: each undo gives back exactly the words before its step, and
// faces without a texture never change.
TEST_F(PropertyEditTest, RandomClicksAndUndosKeepTheHistoryWhole) {
    // Block i gets its i-th face's texture cleared and blockFlags i · 2, so the three blocks start
    // out different.
    std::vector<CBlockObj*> blocks;
    std::vector<CLevelObj*> objects;
    for (int i = 0; i < 3; ++i) {
        CBlockObj* b = MakeBoxBlock(CVec3(64.0f * float(i), 0, 0), CVec3(64.0f * float(i + 1), 64, 64));
        b->surfaces[size_t(i)].ClearTexture();
        b->blockFlags = uint32_t(i) * 0x02;
        ASSERT_TRUE(doc->InsertObject(b, gLevelState.root));
        blocks.push_back(b);
        objects.push_back(b);
    }
    // words lists each block's blockFlags followed by its faces' faceFlags, which is all the state
    // the clicks can change.
    auto words = [&] {
        std::vector<int64_t> all;
        for (CBlockObj* b : blocks) {
            all.push_back(b->blockFlags);
            for (const CSurface& s : b->surfaces) all.push_back(s.faceFlags);
        }
        return all;
    };
    // The click targets are every box that CountMultiBlockState reports for these blocks.
    std::vector<int> ids;
    for (const auto& box : CountMultiBlockState(blocks).boxes) ids.push_back(box.first);
    // Draws a box and one of the three TriState values from the generator, and reports whether the
    // click changed anything.
    auto click = [&](std::mt19937& random) {
        bool c = false;
        const int id = ids[random() % ids.size()];
        ApplyMultiBlockClick(blocks, id, TriState(random() % 3), &c);
        return c;
    };
    // The fixed seed replays the same 400 actions on every run.
    std::mt19937 random(36);
    std::vector<std::vector<int64_t>> before;  // the words before each kept step, oldest first
    // Action 0 (one draw in eight) undoes when the history holds a step, action 1 is a held press
    // of three clicks between Begin and End, and any other action is a single click. A snapshot is
    // pushed only when something changed, because an unchanged Apply leaves no step.
    for (int i = 0; i < 400; ++i) {
        const int action = int(random() % 8);
        if (action == 0 && GetUndoStepCount() > 0) {
            ASSERT_EQ(Undo(), 1);
            ASSERT_EQ(words(), before.back()) << "undo at action " << i;
            before.pop_back();
        } else {
            const std::vector<int64_t> now = words();
            bool changed = false;
            if (action == 1) {
                PropertyEdit::Begin(objects, PropertyEdit::kContent);
                for (int k = 0; k < 3; ++k)
                    changed |=
                        PropertyEdit::Apply(objects, PropertyEdit::kContent, [&] { return click(random); });
                PropertyEdit::End();
            } else {
                changed = PropertyEdit::Apply(objects, PropertyEdit::kContent, [&] { return click(random); });
            }
            if (changed) before.push_back(now);
            // The history keeps only its newest steps.
            while (int(before.size()) > GetUndoStepCount()) before.erase(before.begin());
        }
        // After every action there is exactly one snapshot per step the history holds.
        ASSERT_EQ(GetUndoStepCount(), int(before.size())) << "action " << i;
        // Face b of block b had its texture cleared at the start, and its flags must stay 0
        // through every click and undo.
        for (int b = 0; b < 3; ++b) ASSERT_EQ(blocks[size_t(b)]->surfaces[size_t(b)].faceFlags, 0) << i;
    }
    EXPECT_EQ(gLevelState.root->children.size(), 4u);
}

// With face 2 selected, the mapping reaches only that face: its xOffset becomes 12 while face 1
// keeps 0. Under kFaces the old face values are recorded, so Undo puts 0 back.
TEST_F(PropertyEditTest, FaceValuesComeBackFromTheFaceRecord) {
    CBlockObj* block = MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64));
    ASSERT_TRUE(doc->InsertObject(block, gLevelState.root));
    block->SelectFace(2);
    EXPECT_TRUE(PropertyEdit::Apply(block, PropertyEdit::kFaces, [&] {
        return doc->SetMaterialMapping(block, 12, 0, 1.0f, 1.0f, 0.0f) != 0;
    }));
    EXPECT_EQ(block->surfaces[2].xOffset, 12);
    EXPECT_EQ(block->surfaces[1].xOffset, 0);
    EXPECT_EQ(doc->IsModified(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(block->surfaces[2].xOffset, 0);
}

// A face edit sets the texture's material entry (made anew, or an entry
// the table had); undoing it puts the table back as it was, so that the
// side file does not keep values the faces no longer have.
TEST_F(PropertyEditTest, UndoingAFaceEditPutsTheMaterialEntryBack) {
    CBlockObj* block = MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64));
    ASSERT_TRUE(doc->InsertObject(block, gLevelState.root));
    block->SelectFace(2);
    // Stored under "TEX2" but looked up as "tex2": the lookup finds it, so material keys are
    // matched without regard to case.
    CMaterialEntry kept;
    CopyNameField(kept.key, "TEX2", sizeof kept.key);
    kept.apply.xOffset = 4.0f;
    kept.apply.albedo = 70.0f;
    kept.apply.flags = 0x10003;
    auto entry = [&]() -> const CMaterialEntry* { return doc->FindMaterial("tex2"); };
    // Both calls go through the document, which also writes the texture's material entry; the
    // mapping's 12 shows up as the entry's xOffset.
    auto mapping = [&] { return doc->SetMaterialMapping(block, 12, 3, 2.0f, 1.0f, 90.0f) != 0; };
    auto shading = [&] { return doc->SetMaterialFlags(block, 20.0f, 60.0f, 0x5, 7) != 0; };
    struct Case {
        const char* name;
        bool tableHasEntry;
        bool held;  // a held arrow: several changes in one step
    };
    for (const Case& c :
         {Case{"new entry", false, false}, Case{"kept entry", true, false},
          Case{"new entry, held arrow", false, true}, Case{"kept entry, held arrow", true, true}}) {
        SCOPED_TRACE(c.name);
        // The table is rebuilt for each case. "other" is appended last, so tableSize counts it and
        // the end of the loop can check that it survives.
        doc->materials.clear();
        if (c.tableHasEntry) doc->SetMaterial(kept);
        doc->materials.push_back(CMaterialEntry{});
        CopyNameField(doc->materials.back().key, "other", sizeof doc->materials.back().key);
        const size_t tableSize = doc->materials.size();
        // The held cases put both changes into one step, and a single Undo must still restore the
        // whole table.
        if (c.held) {
            PropertyEdit::Begin({block}, PropertyEdit::kFaces);
            EXPECT_TRUE(PropertyEdit::Apply(block, PropertyEdit::kFaces, mapping));
            EXPECT_TRUE(PropertyEdit::Apply(block, PropertyEdit::kFaces, shading));
            PropertyEdit::End();
        } else {
            EXPECT_TRUE(PropertyEdit::Apply(block, PropertyEdit::kFaces, mapping));
        }
        ASSERT_NE(entry(), nullptr);
        EXPECT_EQ(entry()->apply.xOffset, 12.0f);
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(block->surfaces[2].xOffset, 0);
        // Undo removes an entry the edit created, leaving the size as before. An entry that was
        // already there gets every field back: xOffset 4, angle 0, albedo 70 and flags 0x10003.
        if (!c.tableHasEntry) {
            EXPECT_EQ(entry(), nullptr) << "the entry the edit made is gone";
            EXPECT_EQ(doc->materials.size(), tableSize);
        } else {
            ASSERT_NE(entry(), nullptr);
            EXPECT_STREQ(entry()->key, "TEX2");
            EXPECT_EQ(entry()->apply.xOffset, 4.0f);
            EXPECT_EQ(entry()->apply.angle, 0.0f);
            EXPECT_EQ(entry()->apply.albedo, 70.0f);
            EXPECT_EQ(entry()->apply.flags, 0x10003);
            EXPECT_EQ(doc->materials.size(), tableSize);
        }
        EXPECT_NE(doc->FindMaterial("other"), nullptr) << "other entries stay";
    }
}

// Changes typed into one field of one object are one step until the field
// is left, another edit is made, the object changes or the step is undone.
TEST_F(PropertyEditTest, TypingIntoAFieldIsOneStepUntilItEnds) {
    // A second light, for the case where another object is typed into.
    auto* other = new CLightEntity;
    ASSERT_TRUE(doc->InsertObject(other, gLevelState.root));
    // Only the addresses of these two ints matter, as field keys for ApplyTyped and EndTyping;
    // their values are never read.
    const int nameField = 0, otherField = 0;
    float next = 300.0f;
    // Each keystroke raises next by 1, so every call changes the range and the run never stalls on
    // an unchanged value.
    auto type = [&](const void* field, CLightEntity* l) {
        next += 1.0f;
        return PropertyEdit::ApplyTyped(field, l, PropertyEdit::kContent, [&] {
            l->SetRange(next);
            return true;
        });
    };
    struct Case {
        const char* name;
        std::function<void()> between;  // what comes between two keystrokes
        int steps;                      // after three keystrokes, the break, three more
    };
    // For example, "another control is edited" gives 3 steps: the first run, SetRange's own step,
    // and a new run, because the control edit ended the typing. Ending a field that is not being
    // typed into keeps the run, giving 1. After an undo, the three later keystrokes make 1 step.
    const Case cases[] = {
        {"the field keeps the focus", [] {}, 1},
        {"the field is left", [&] { PropertyEdit::EndTyping(&nameField); }, 2},
        {"another field is left", [&] { PropertyEdit::EndTyping(&otherField); }, 1},
        {"another control is edited", [&] { SetRange(other, next += 1.0f); }, 3},
        {"another object is typed into", [&] { type(&nameField, other); }, 3},
        {"another field is typed into", [&] { type(&otherField, light); }, 3},
        {"the step is undone", [&] { Undo(); }, 1},
        {"the history is cleared", [&] { ClearUndo(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty history, no open edit and a range of 300.
        ClearUndo();
        PropertyEdit::Reset();
        light->SetRange(300.0f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(type(&nameField, light));
        c.between();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(type(&nameField, light));
        EXPECT_EQ(GetUndoStepCount(), c.steps);
        EXPECT_EQ(GetRecordingStep(), nullptr) << "nothing left open";
    }
    // One undo takes back every keystroke of the run.
    ClearUndo();
    PropertyEdit::Reset();
    light->SetRange(300.0f);
    // Five keystrokes take the range from 301 to 305; one Undo brings back 300, and the document
    // stays marked.
    for (int i = 0; i < 5; ++i) type(&nameField, light);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light->range, 300.0f);
    EXPECT_EQ(doc->IsModified(), 1);
}

TEST_F(PropertyEditTest, NothingRunsWithoutADocument) {
    // With the document closed, Apply neither runs the change nor reports one.
    doc->OnCloseDocument();
    CLightEntity loose;
    bool ran = false;
    EXPECT_FALSE(PropertyEdit::Apply(&loose, PropertyEdit::kContent, [&] { return ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
