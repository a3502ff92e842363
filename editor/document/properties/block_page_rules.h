#pragma once
// What the block pages do to blocks, apart from their windows: the block's
// property flags, the face flags word of the "flags" sub-page, stepping
// through faces, and the tri-state boxes of the "<blocks>" page, which count
// and set flags over several blocks at once (faces without a texture take
// no part).

#include <cstdint>
#include <vector>

class CBlockObj;

// The property bits the "properties" page shows: passable, invisible, detail.
inline constexpr uint32_t kBlockPageFlagsMask = 0x16;

// The property word with bits 0x02, 0x04 and 0x10 taken from the three boxes;
// the other bits stay.
uint32_t BlockFlagsFromBoxes(uint32_t word, bool passable, bool invisible, bool detail);

// The face shown after a step of -1 or +1 from index among count faces,
// wrapping at both ends; 0 for a block without faces.
int StepFace(int index, int count, int step);
// The face index brought back into range: 0 when negative or not below count.
int FaceInRange(int index, int count);

// The shading kinds of the face flags' low byte, with their control ids on
// the "flags" sub-page and on the "<blocks>" page.
struct ShadingChoice {
    int controlId;
    int32_t value;
};
inline constexpr ShadingChoice kShadingChoices[] = {{1280, 0}, {1282, 3}, {1283, 5}, {1284, 9}, {1285, 11}};
// The face flag bits with their controls: "Flag 1" to "Flag 8", "Smooth",
// "Mirror".
struct FaceFlagBox {
    int controlId;
    int32_t bit;
};
inline constexpr FaceFlagBox kFaceFlagBoxes[] = {
    {1286, 1 << 16}, {1287, 1 << 17}, {1288, 1 << 18}, {1289, 1 << 19}, {1290, 1 << 20},
    {1291, 1 << 21}, {1292, 1 << 22}, {1293, 1 << 23}, {1413, 1 << 14}, {1414, 1 << 13}};
// The block boxes of the "<blocks>" page.
struct BlockFlagBox {
    int controlId;
    uint32_t bit;
};
inline constexpr BlockFlagBox kBlockFlagBoxes[] = {{1238, 0x02}, {1239, 0x04}, {1241, 0x10}};

// The "flags" sub-page's controls as they show a flags word.
struct FaceFlagControls {
    int shadingControl = 0;    // the checked radio button; 0 for none
    uint32_t checkedBits = 0;  // the flag bits whose boxes are checked
};
FaceFlagControls FaceFlagControlsFor(int32_t word);
// The flags word from the controls: the flag bits and the low byte from
// them (no radio button gives 0), every other bit of word kept.
int32_t FaceFlagsFromControls(int32_t word, const FaceFlagControls& controls);

// A tri-state box.
enum class TriState { kUnchecked, kChecked, kIndeterminate };
// Unchecked for none, checked for all of total, indeterminate between.
TriState TriStateOf(int count, int total);

// The "<blocks>" page's box states over the blocks, by control id (block
// boxes, face flag boxes and shading boxes).
struct MultiBlockState {
    int blockCount = 0;
    int texturedFaces = 0;
    std::vector<std::pair<int, TriState>> boxes;
    TriState Of(int controlId) const;
};
MultiBlockState CountMultiBlockState(const std::vector<CBlockObj*>& blocks);

// A click on a box of the "<blocks>" page that left it in newState: an
// indeterminate state counts as unchecked; block boxes set or clear their
// bit in every block, face flag boxes in every textured face, a shading box
// (checked or not) writes its value into every textured face's low byte.
// Returns the state the box is to show (checked or unchecked); false in
// changed when no word changed.
TriState ApplyMultiBlockClick(const std::vector<CBlockObj*>& blocks, int controlId, TriState newState,
                              bool* changed = nullptr);
