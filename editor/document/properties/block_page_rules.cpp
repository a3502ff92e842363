/*
 * Converts block and face flag words into the state of the block pages' controls and back, and
 * counts and applies the multi-block tri-state boxes. The header's constant tables tie each
 * control id to a bit or a shading value. Every function here walks those tables, so a new box
 * needs only a new table row. Counting and applying both skip surfaces without a texture.
 */
#include "editor/document/properties/block_page_rules.h"

#include "level/blocks/block_object.h"

uint32_t BlockFlagsFromBoxes(uint32_t word, bool passable, bool invisible, bool detail) {
    uint32_t bits = 0;
    if (passable) bits |= kBlockPassable;
    if (invisible) bits |= kBlockInvisible;
    if (detail) bits |= kBlockDetail;
    // Example: word 0xFF with only passable checked gives (0xFF & ~0x16) | 0x02 = 0xEB.
    return (word & ~kBlockPageFlagsMask) | bits;
}

int StepFace(int index, int count, int step) {
    if (count <= 0) return 0;
    // The index is first brought into range, so an out-of-range index steps from 0. Any negative
    // step counts as -1 and any other as +1; index 2 of 3 stepping +1 reaches 3 and wraps to 0.
    index = FaceInRange(index, count) + (step < 0 ? -1 : 1);
    if (index < 0) return count - 1;
    if (index >= count) return 0;
    return index;
}

int FaceInRange(int index, int count) {
    return index < 0 || index >= count ? 0 : index;
}

FaceFlagControls FaceFlagControlsFor(int32_t word) {
    FaceFlagControls controls;
    for (const ShadingChoice& choice : kShadingChoices)
        if ((word & kFaceShadingMask) == choice.value) controls.shadingControl = choice.controlId;
    for (const FaceFlagBox& box : kFaceFlagBoxes)
        if (word & box.bit) controls.checkedBits |= uint32_t(box.bit);
    return controls;
}

int32_t FaceFlagsFromControls(int32_t word, const FaceFlagControls& controls) {
    // The shading bits start cleared, so a shadingControl that matches no row leaves them 0. The
    // flag bits are then set or cleared one by one from checkedBits.
    int32_t result = word & ~kFaceShadingMask;
    for (const FaceFlagBox& box : kFaceFlagBoxes) {
        if (controls.checkedBits & uint32_t(box.bit))
            result |= box.bit;
        else
            result &= ~box.bit;
    }
    for (const ShadingChoice& choice : kShadingChoices)
        if (choice.controlId == controls.shadingControl) result |= choice.value;
    return result;
}

TriState TriStateOf(int count, int total) {
    // A total of 0 with a count of 0 gives unchecked, so with no textured faces every face box
    // shows unchecked.
    if (count <= 0) return TriState::kUnchecked;
    return count >= total ? TriState::kChecked : TriState::kIndeterminate;
}

TriState MultiBlockState::Of(int controlId) const {
    // A linear search; a control id not in boxes reads as unchecked.
    for (const auto& [id, state] : boxes)
        if (id == controlId) return state;
    return TriState::kUnchecked;
}

MultiBlockState CountMultiBlockState(const std::vector<CBlockObj*>& blocks) {
    MultiBlockState state;
    state.blockCount = int(blocks.size());
    int blockBits[std::size(kBlockFlagBoxes)] = {};
    int faceBits[std::size(kFaceFlagBoxes)] = {};
    int shading[std::size(kShadingChoices)] = {};
    // Each textured surface counts once toward texturedFaces, and once for each flag box and
    // shading row it matches.
    for (const CBlockObj* block : blocks) {
        for (size_t i = 0; i < std::size(kBlockFlagBoxes); ++i)
            if (block->blockFlags & kBlockFlagBoxes[i].bit) ++blockBits[i];
        for (const CSurface& surface : block->surfaces) {
            if (!surface.HasTexture()) continue;
            ++state.texturedFaces;
            for (size_t i = 0; i < std::size(kFaceFlagBoxes); ++i)
                if (surface.faceFlags & kFaceFlagBoxes[i].bit) ++faceBits[i];
            for (size_t i = 0; i < std::size(kShadingChoices); ++i)
                if ((surface.faceFlags & kFaceShadingMask) == kShadingChoices[i].value) ++shading[i];
        }
    }
    // Block boxes are measured against blockCount, face and shading boxes against texturedFaces.
    // For example, 2 smooth faces out of 3 textured faces gives indeterminate.
    for (size_t i = 0; i < std::size(kBlockFlagBoxes); ++i)
        state.boxes.emplace_back(kBlockFlagBoxes[i].controlId, TriStateOf(blockBits[i], state.blockCount));
    for (size_t i = 0; i < std::size(kFaceFlagBoxes); ++i)
        state.boxes.emplace_back(kFaceFlagBoxes[i].controlId, TriStateOf(faceBits[i], state.texturedFaces));
    for (size_t i = 0; i < std::size(kShadingChoices); ++i)
        state.boxes.emplace_back(kShadingChoices[i].controlId, TriStateOf(shading[i], state.texturedFaces));
    return state;
}

namespace {

bool SetBit(int32_t& word, int32_t bit, bool on) {
    const int32_t old = word;
    word = on ? (word | bit) : (word & ~bit);
    return word != old;
}

}  // namespace

TriState ApplyMultiBlockClick(const std::vector<CBlockObj*>& blocks, int controlId, TriState newState,
                              bool* changed) {
    // Only kChecked means on, so an indeterminate click clears the bits.
    const bool on = newState == TriState::kChecked;
    bool any = false;
    for (const BlockFlagBox& box : kBlockFlagBoxes) {
        if (box.controlId != controlId) continue;
        for (CBlockObj* block : blocks) {
            const uint32_t old = block->blockFlags;
            block->blockFlags = on ? (old | box.bit) : (old & ~box.bit);
            // A change in any word of any block makes changed true.
            any |= block->blockFlags != old;
        }
    }
    for (const FaceFlagBox& box : kFaceFlagBoxes) {
        if (box.controlId != controlId) continue;
        for (CBlockObj* block : blocks)
            for (CSurface& surface : block->surfaces)
                if (surface.HasTexture()) any |= SetBit(surface.faceFlags, box.bit, on);
    }
    bool shadingBox = false;
    for (const ShadingChoice& choice : kShadingChoices) {
        if (choice.controlId != controlId) continue;
        shadingBox = true;
        for (CBlockObj* block : blocks) {
            for (CSurface& surface : block->surfaces) {
                if (!surface.HasTexture()) continue;
                // Only the shading bits are replaced; the flag bits of the face stay as they were.
                const int32_t word = (surface.faceFlags & ~kFaceShadingMask) | choice.value;
                any |= word != surface.faceFlags;
                surface.faceFlags = word;
            }
        }
    }
    if (changed) *changed = any;
    // A shading box always shows checked, because its value was written whatever newState was. A
    // control id that matches no table changes nothing and just shows on or off.
    if (shadingBox) return TriState::kChecked;
    return on ? TriState::kChecked : TriState::kUnchecked;
}
