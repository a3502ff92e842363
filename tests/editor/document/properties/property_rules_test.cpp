// The block and entity pages' rules: which bits each box owns, face
// stepping, the tri-state boxes over several blocks, the file-name limits
// and the labels a chosen action gives.

#include <gtest/gtest.h>

#include <memory>

#include "editor/document/properties/block_page_rules.h"
#include "editor/document/properties/entity_page_rules.h"
#include "editor/document/resources/script_action.h"
#include "level/entities/model_entity.h"
#include "tests/level/block_test_shapes.h"

namespace {

// The three boxes map to bits 0x02 (passable), 0x04 (invisible) and 0x10 (detail), which the cases
// pin down. Each box sets or clears only its own bit, so 0x16 with all boxes off gives 0, and
// 0xFFFFFFFF with only "invisible" loses 0x02 and 0x10 to give 0xFFFFFFED.
TEST(BlockPageRules, TheThreeBoxesOwnOnlyTheirBits) {
    struct Case {
        uint32_t word;
        bool passable, invisible, detail;
        uint32_t expected;
    } cases[] = {
        {0x0, true, false, false, 0x02},
        {0x16, false, false, false, 0x0},
        {0x10001, true, true, true, 0x10017},  // texture lock and bit 0 kept
        {0xFFFFFFFF, false, true, false, 0xFFFFFFEDu},
    };
    // The word is streamed after a failure so the failing case can be told apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(BlockFlagsFromBoxes(c.word, c.passable, c.invisible, c.detail), c.expected) << c.word;
}

// Stepping first treats an index outside 0..count-1 as face 0, then wraps. So 9 of 6 stepped +1
// gives 1, and -1 of 6 stepped -1 gives 5. A count of 0 or 1 always gives 0.
TEST(BlockPageRules, FaceSteppingWrapsAtBothEnds) {
    struct Case {
        int index, count, step, expected;
    } cases[] = {
        {0, 6, -1, 5},  {5, 6, 1, 0}, {2, 6, 1, 3},
        {2, 6, -1, 1},  {9, 6, 1, 1},  // out of range counts as the first face
        {-1, 6, -1, 5}, {0, 0, 1, 0}, {0, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepFace(c.index, c.count, c.step), c.expected)
            << c.index << "/" << c.count << " " << c.step;
    // FaceInRange turns any index outside 0..count-1 into 0 and leaves an index inside it as it
    // is.
    EXPECT_EQ(FaceInRange(6, 6), 0);
    EXPECT_EQ(FaceInRange(-1, 6), 0);
    EXPECT_EQ(FaceInRange(5, 6), 5);
}

// A face word splits into a shading radio choice, taken from its low byte, and a set of checked
// bits above that byte. Rebuilding keeps only what the controls say.
TEST(BlockPageRules, FaceFlagControlsShowAndRebuildTheWord) {
    // Low byte 7 is no shading kind: no radio button.
    EXPECT_EQ(FaceFlagControlsFor(0x7).shadingControl, 0);
    EXPECT_EQ(FaceFlagControlsFor(0x9).shadingControl, 1284);
    EXPECT_EQ(FaceFlagControlsFor(0x30000 | (1 << 13)).checkedBits, 0x30000u | (1u << 13));
    // Choosing "Shaded" over low byte 7 writes 0; bit 12 and bit 24 stay.
    FaceFlagControls shaded = FaceFlagControlsFor(0x01001007);
    shaded.shadingControl = 1280;
    EXPECT_EQ(FaceFlagsFromControls(0x01001007, shaded), 0x01001000);
    // No radio button gives 0; unchecking "Flag 1" and checking "Smooth".
    FaceFlagControls c{0, 1u << 14};
    EXPECT_EQ(FaceFlagsFromControls(0x00010003, c), 1 << 14);
}

// The first argument counts how many items are on and the second how many there are. Zero of zero
// is unchecked, not checked.
TEST(BlockPageRules, TriStateFromCounts) {
    EXPECT_EQ(TriStateOf(0, 3), TriState::kUnchecked);
    EXPECT_EQ(TriStateOf(1, 3), TriState::kIndeterminate);
    EXPECT_EQ(TriStateOf(3, 3), TriState::kChecked);
    EXPECT_EQ(TriStateOf(0, 0), TriState::kUnchecked);
}

// Three equal 64-unit boxes. `owned` keeps them alive while `blocks` holds the raw pointers that
// the rule functions take.
class MultiBlockRules : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // The block must be placed in `owned` before `.get()` is read from `back()`, so the
            // pointer names the stored block.
            owned.emplace_back(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
            blocks.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<CBlockObj>> owned;
    std::vector<CBlockObj*> blocks;
};

// Box 1238 reads blockFlags: only blocks[1] has kBlockPassable set, so one of three gives
// indeterminate.
TEST_F(MultiBlockRules, OnePassableOfThreeIsIndeterminateThenClicksAlternate) {
    blocks[1]->blockFlags = kBlockPassable | kBlockTextureLock;
    EXPECT_EQ(CountMultiBlockState(blocks).Of(1238), TriState::kIndeterminate);
    // The box turns indeterminate -> unchecked: none passable.
    bool changed = false;
    // The state passed is the one the box turned to. `changed` reports that at least one block was
    // rewritten.
    EXPECT_EQ(ApplyMultiBlockClick(blocks, 1238, TriState::kUnchecked, &changed), TriState::kUnchecked);
    EXPECT_TRUE(changed);
    EXPECT_EQ(CountMultiBlockState(blocks).Of(1238), TriState::kUnchecked);
    // Clearing "passable" leaves kBlockTextureLock on the same block.
    EXPECT_EQ(blocks[1]->blockFlags, kBlockTextureLock);
    // Next click: all passable. An indeterminate state given counts as off.
    ApplyMultiBlockClick(blocks, 1238, TriState::kChecked);
    EXPECT_EQ(CountMultiBlockState(blocks).Of(1238), TriState::kChecked);
    // The returned state is kUnchecked, and every block loses kBlockPassable.
    EXPECT_EQ(ApplyMultiBlockClick(blocks, 1238, TriState::kIndeterminate), TriState::kUnchecked);
    for (CBlockObj* b : blocks) EXPECT_EQ(b->blockFlags & kBlockPassable, 0u);
}

// Face boxes are counted over textured faces only, so texturedFaces leaves out the bare face. The
// flags carried only by the bare face then read as unchecked.
TEST_F(MultiBlockRules, FaceBoxesCountTexturedFacesOnly) {
    // One untextured face of block 0 carries "Mirror" and "Flag 1": it does
    // not count, so the boxes read as unchecked.
    CSurface& bare = blocks[0]->surfaces[0];
    bare.ClearTexture();
    bare.faceFlags = kFaceMirror | (1 << 16) | kFaceSky;
    MultiBlockState s = CountMultiBlockState(blocks);
    EXPECT_EQ(s.texturedFaces, 17);
    EXPECT_EQ(s.Of(1414), TriState::kUnchecked);
    EXPECT_EQ(s.Of(1286), TriState::kUnchecked);
    EXPECT_EQ(s.Of(1280), TriState::kChecked) << "every textured face is shaded";
    EXPECT_EQ(s.Of(1283), TriState::kUnchecked);
    // "Smooth" on one textured face: indeterminate; a click sets it on all
    // textured faces and leaves the bare face alone.
    blocks[2]->surfaces[3].faceFlags |= kFaceSmooth;
    EXPECT_EQ(CountMultiBlockState(blocks).Of(1413), TriState::kIndeterminate);
    ApplyMultiBlockClick(blocks, 1413, TriState::kChecked);
    EXPECT_EQ(CountMultiBlockState(blocks).Of(1413), TriState::kChecked);
    // The click skips untextured faces, so the bare face still lacks kFaceSmooth.
    EXPECT_EQ(bare.faceFlags & kFaceSmooth, 0);
}

// A shading box is turned on even when the state passed is kUnchecked. It rewrites only the low
// byte of each textured face, so 0x00AB0000 | kFaceSky becomes 0x00AB0000 | kFaceFlat.
TEST_F(MultiBlockRules, AShadingBoxWritesOnlyTheLowByteOfTexturedFaces) {
    blocks[0]->surfaces[1].faceFlags = 0x00AB0000 | kFaceSky;
    blocks[0]->surfaces[0].ClearTexture();
    blocks[0]->surfaces[0].faceFlags = kFaceTurbulence;
    EXPECT_EQ(ApplyMultiBlockClick(blocks, 1282, TriState::kUnchecked), TriState::kChecked);
    EXPECT_EQ(blocks[0]->surfaces[1].faceFlags, 0x00AB0000 | kFaceFlat);
    EXPECT_EQ(blocks[0]->surfaces[0].faceFlags, kFaceTurbulence) << "untextured faces untouched";
    const MultiBlockState s = CountMultiBlockState(blocks);
    EXPECT_EQ(s.Of(1282), TriState::kChecked);
    // Once every textured face holds kFaceFlat in its low byte, box 1280 ("Shaded" in the test
    // above) reads unchecked.
    EXPECT_EQ(s.Of(1280), TriState::kUnchecked);
}

TEST_F(MultiBlockRules, NoTexturedFaceLeavesEverySurfaceBoxUnchecked) {
    for (CBlockObj* b : blocks)
        for (CSurface& surface : b->surfaces) surface.ClearTexture();
    const MultiBlockState s = CountMultiBlockState(blocks);
    for (const auto& [id, state] : s.boxes)
        if (id != 1238 && id != 1239 && id != 1241) {
            EXPECT_EQ(state, TriState::kUnchecked) << id;
        }
    // An empty block list gives unchecked rather than failing.
    EXPECT_EQ(CountMultiBlockState({}).Of(1238), TriState::kUnchecked);
}

// The bits of kModelFlagBoxes, OR-ed together, must equal kModelPageFlagsMask (0x779700).
TEST(EntityPageRules, EachModelPageOwnsItsFlagBits) {
    uint32_t all = 0;
    for (const ModelFlagBox& box : kModelFlagBoxes) all |= box.bit;
    EXPECT_EQ(all, kModelPageFlagsMask);
    EXPECT_EQ(kModelPageFlagsMask, 0x779700u);
    struct Case {
        uint32_t word, boxes, model, action;
    } cases[] = {
        // "Metal" clicked on the properties page keeps bits 0-7 and the rest.
        {0x800000FF, 0x400000, 0x804000FF, 0x0},
        // "Flag3" on the behaviour page: bit 2, bits outside both masks gone.
        {0x80000100 | 0x800, 0x4, 0x80000800, 0x104},
        {0xFFFFFFFF, 0, 0xFF8868FF, 0x779700},
    };
    // The model word keeps the word's bits outside the mask and takes the boxes' bits inside it:
    // 0x800000FF with box 0x400000 gives 0x804000FF. The action word takes the word's bits inside
    // the mask plus the boxes' bits outside it: 0x100 plus box 0x4 gives 0x104.
    for (const Case& c : cases) {
        EXPECT_EQ(ModelFlagsFromBoxes(c.word, c.boxes), c.model) << std::hex << c.word;
        EXPECT_EQ(ActionFlagsFromBoxes(c.word, c.boxes), c.action) << std::hex << c.word;
    }
}

// Only the name after the last separator is measured against the limit, so the folder in front
// never counts. A space makes the name invalid whatever its length.
TEST(EntityPageRules, FileNameLimits) {
    // 28 letters plus ".mdl" make exactly 32 characters, the model limit; one more letter gives
    // the too-big message.
    const std::string name32 = std::string(28, 'm') + ".mdl";  // 32 characters
    const std::string sound12 = "abcdefgh.wav";
    struct Case {
        std::string path;
        size_t limit;
        std::string message;
    } cases[] = {
        {"/models/" + name32, kModelFileNameLimit, ""},
        {"/models/x" + name32, kModelFileNameLimit, "Name too big:\n\"x" + name32 + "\"\n (max 32)"},
        {"sounds/" + sound12, kSoundFileNameLimit, ""},
        {"sounds/x" + sound12, kSoundFileNameLimit, "Name too big:\n\"x" + sound12 + "\"\n (max 12)"},
        {"/models/a b.mdl", kModelFileNameLimit, "Invalid name:\na b.mdl"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckEntityFileName(c.path.c_str(), c.limit), c.message) << c.path;
    EXPECT_EQ(kModelFileNameLimit, 32u);
    EXPECT_EQ(kSoundFileNameLimit, 12u);
}

// With no action every label keeps its default, from SKILL1 to SKILL20 and from Flag1 up.
// AddSkillName and AddFlagName number from 1, so index 1 lands in slot 0. A leading underscore is
// dropped and the first letter raised, so "_speed" becomes "Speed".
TEST(EntityPageRules, ActionLabelsKeepDefaultsWhereTheActionNamesNothing) {
    ActionLabels none = ActionLabelsFor(nullptr);
    EXPECT_EQ(none.skills[0], "SKILL1");
    EXPECT_EQ(none.skills[19], "SKILL20");
    EXPECT_EQ(none.flags[7], "Flag8");
    EXPECT_TRUE(none.skillsDefault);

    CScriptAction door("door");
    door.AddSkillName(1, "_speed");
    door.AddSkillName(2, "_wait");
    ActionLabels named = ActionLabelsFor(&door);
    EXPECT_EQ(named.skills[0], "Speed");
    EXPECT_EQ(named.skills[1], "Wait");
    EXPECT_EQ(named.skills[2], "SKILL3");
    EXPECT_FALSE(named.skillsDefault);
    // flagsDefault stays true while the action names no flag, even though skill names were added.
    EXPECT_TRUE(named.flagsDefault) << "no flag names: the boxes keep theirs";
    EXPECT_EQ(named.flags[0], "Flag1");

    door.AddFlagName(3, "locked");
    EXPECT_EQ(ActionLabelsFor(&door).flags[2], "Locked");
    EXPECT_EQ(ActionLabelsFor(&door).flags[3], "Flag4");
}

// A default model has neither condition. An albedo of 51 alone enables the upper skills, and at
// albedo 50 the action "NDEF" does not, while "door" does.
TEST(EntityPageRules, UpperSkillsNeedAnActionOrAnAlbedoOtherThan50) {
    CModelEntity model;
    EXPECT_FALSE(UpperSkillsEnabled(model));
    model.albedo = 51.0f;
    EXPECT_TRUE(UpperSkillsEnabled(model));
    model.albedo = 50.0f;
    model.SetAction("NDEF");
    EXPECT_FALSE(UpperSkillsEnabled(model));
    model.SetAction("door");
    EXPECT_TRUE(UpperSkillsEnabled(model));
}

}  // namespace
