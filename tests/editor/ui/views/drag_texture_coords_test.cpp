// The texture coordinates of blocks moved by a drag: without texture lock
// they wait for the drag's end and are then what moving the blocks step by
// step gives; with the lock they follow every step. A copy of the group
// moved through the same places outside any drag is the measure. Undo
// gives the coordinates back.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "level/blocks/block_object.h"
#include "level/editing/object_transforms.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

// A block whose faces carry a 64 x 64 texture at an odd mapping, so that
// every coordinate depends on where the block is.
CBlockObj* TexturedBox(const CVec3& centre, float half, bool locked) {
    auto* block = static_cast<CBlockObj*>(MakeBoxBlock(CVec3(-half, -half, -half), CVec3(half, half, half)));
    for (CSurface& surface : block->surfaces) {
        surface.SetTexture("crate");
        surface.textureWidth = surface.textureHeight = 64;
        surface.xScale = 0.7f;
        surface.rotation = 30.0f;
    }
    block->SetTextureLock(locked ? 1 : 0);
    block->SetPosition(centre, 0);
    return block;
}

CGroupObj* TexturedGroup(CGroupObj* root) {
    auto* group = new CGroupObj;
    root->AppendChild(group);
    group->AppendChild(TexturedBox(CVec3(-20, 10, 0), 12, false));
    group->AppendChild(TexturedBox(CVec3(25, -15, 6), 9, true));
    root->Refresh(-1);
    for (CLevelObj* child : group->children) static_cast<CBlockObj*>(child)->RefreshTextures(2);
    return group;
}

// What a block's faces show: the drawing records and the surfaces' mapping.
std::vector<uint8_t> TextureState(const CLevelObj* object) {
    const auto* block = static_cast<const CBlockObj*>(object);
    const auto* records = static_cast<const uint8_t*>(block->textureRecords.Data());
    std::vector<uint8_t> bytes(records, records + block->textureRecords.SizeBytes());
    for (const CSurface& s : block->surfaces) {
        const auto* p = reinterpret_cast<const uint8_t*>(&s.xOffset);
        bytes.insert(bytes.end(), p, p + 2 * sizeof(int32_t));
        p = reinterpret_cast<const uint8_t*>(s.projection);
        bytes.insert(bytes.end(), p, p + sizeof s.projection);
    }
    return bytes;
}

class DragTextureCoordsTest : public ViewInputTest {};

}  // namespace

TEST_F(DragTextureCoordsTest, MovedBlocksTakeTheCoordinatesOfAStepByStepMove) {
    MakeEmptyLevel();
    gSettings.editor.snapping = 0;
    CGroupObj* dragged = TexturedGroup(root_);
    CGroupObj* stepped = TexturedGroup(root_);
    CZIVViewWidget* top = OpenView(kViewTop, 0);
    SetToolMode(&gMoveMode, 1);
    document_->Select(dragged);
    views_test::Pump();
    const std::vector<uint8_t> unlockedAtStart = TextureState(dragged->children[0]);

    const QPoint press(TopX(-20), TopY(10));
    Press(top, press.x(), press.y());
    for (int step = 1; step <= 5; ++step) {
        MoveTo(top, press.x() + 7 * step, press.y() + 3 * step);
        // The copy goes the same way, one move at a time.
        MoveObjectTo(stepped, WorldPosition(dragged));
    }
    ASSERT_NE(WorldPosition(dragged), CVec3());
    EXPECT_EQ(TextureState(dragged->children[0]), unlockedAtStart) << "computed before the drag's end";
    Release(top, press.x() + 35, press.y() + 15);

    for (size_t i = 0; i < dragged->children.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "without lock" : "locked");
        EXPECT_EQ(TextureState(dragged->children[i]), TextureState(stepped->children[i]));
    }
    // Undone, the drag leaves the coordinates as they were.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(TextureState(dragged->children[0]), unlockedAtStart);
}
