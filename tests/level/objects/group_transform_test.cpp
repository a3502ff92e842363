// Baking, recentring and normalising groups keep every child where it is in
// the world, also when the group is turned and scaled and sits inside another.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/level/math_expect.h"
#include "tests/level/test_level_objects.h"

namespace {

using GroupTransform = LevelStateTest;

// parent (turned) > group (turned, scaled, moved) > two turned leaves and a
// nested turned group with one leaf.
struct Scene {
    // The parent owns the whole tree; group and nested point into it and are not deleted
    // separately.
    std::unique_ptr<CGroupObj> parent;
    CGroupObj* group = nullptr;
    CGroupObj* nested = nullptr;

    Scene() : parent(std::make_unique<CGroupObj>()) {
        parent->rotation.Set(0.3f, 0, 0);
        parent->position.Set(-5, 2, 0);
        group = new CGroupObj;
        parent->AppendChild(group);
        group->position.Set(10, -4, 2);
        group->rotation.Set(0.9f, 0.4f, -0.2f);
        group->scale.Set(2.0f, 0.5f, 1.5f);
        TestLeaf* a = MakeBoxLeaf(CVec3(-1, -1, -1), CVec3(1, 2, 3), CVec3(3, 0, 1));
        a->rotation.Set(0.2f, 0, 0.5f);
        a->scale.Set(1, 2, 1);
        TestLeaf* b = MakeBoxLeaf(CVec3(0, 0, 0), CVec3(4, 1, 1), CVec3(-2, 5, 0));
        group->AppendChild(a);
        group->AppendChild(b);
        nested = new CGroupObj;
        nested->position.Set(1, 1, 1);
        nested->rotation.Set(-0.6f, 0, 0);
        nested->scale.Set(1, 1, 3);
        TestLeaf* c = MakeBoxLeaf(CVec3(-1, 0, 0), CVec3(1, 1, 2), CVec3(0, 2, 0));
        c->rotation.Set(0, 0.7f, 0);
        nested->AppendChild(c);
        group->AppendChild(nested);
        // Update runs once here so that World, taken before any change, reads current matrices.
        parent->Update(CMat4(), 0);
    }

    std::vector<CVec3> World() const { return WorldVertices(parent.get()); }
};

void ExpectSameWorld(const std::vector<CVec3>& after, const std::vector<CVec3>& before) {
    ASSERT_EQ(after.size(), before.size());
    // The 2e-4 tolerance leaves room for float error through three levels of turned and scaled
    // matrices.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_VEC_NEAR(after[i], before[i], 2e-4f) << "vertex " << i;
}

TEST_F(GroupTransform, BakeMovesRotationAndScaleIntoTheChildren) {
    Scene scene;
    const std::vector<CVec3> before = scene.World();
    // Afterwards the group keeps only its position, and the nested group's rotation and scale are
    // reset too, yet every world vertex stays put.
    scene.group->BakeTransform(1);
    EXPECT_VEC_NEAR(scene.group->rotation, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(scene.group->scale, CVec3(1, 1, 1), 0.0f);
    EXPECT_VEC_NEAR(scene.group->position, CVec3(10, -4, 2), 0.0f);
    EXPECT_VEC_NEAR(scene.nested->rotation, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(scene.nested->scale, CVec3(1, 1, 1), 0.0f);
    for (CLevelObj* child : scene.group->children) EXPECT_VEC_NEAR(child->rotation, CVec3(), 0.0f);
    ExpectSameWorld(scene.World(), before);
}

TEST_F(GroupTransform, NormalizeOfAGroupKeepsTheWorld) {
    Scene scene;
    const std::vector<CVec3> before = scene.World();
    // Normalize returns 1 and leaves the group as baking does: position kept, rotation and scale
    // reset, world unchanged.
    EXPECT_EQ(scene.group->Normalize(), 1);
    EXPECT_VEC_NEAR(scene.group->rotation, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(scene.group->scale, CVec3(1, 1, 1), 0.0f);
    EXPECT_VEC_NEAR(scene.group->position, CVec3(10, -4, 2), 0.0f);
    ExpectSameWorld(scene.World(), before);
}

TEST_F(GroupTransform, RecenterMovesTheOriginToTheRoundedBoxCentre) {
    CGroupObj group;
    // Two point-sized children sit at x 1 and x 4, so the box centre is 2.5, which rounds to 3.
    // The children move to -2 and 1, and the first still sits at world x 1.
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(), CVec3(1, 0, 0)));
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(), CVec3(4, 0, 0)));
    group.Update(CMat4(), 0);
    group.Recenter(1);
    // 2.5 rounds away from zero.
    EXPECT_VEC_NEAR(group.position, CVec3(3, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(group.children[0]->position, CVec3(-2, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(group.children[1]->position, CVec3(1, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(group.boxMin, CVec3(-2, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(group.boxMax, CVec3(1, 0, 0), 0.0f);
    CVec3 place;
    group.children[0]->GetWorldPosition(place);
    EXPECT_VEC_NEAR(place, CVec3(1, 0, 0), 0.0f);
}

TEST_F(GroupTransform, RecenterOfATurnedScaledGroupKeepsTheWorld) {
    Scene scene;
    const std::vector<CVec3> before = scene.World();
    const CVec3 oldPlace = scene.group->position;
    scene.group->Recenter(1);
    // The position must change for this check to mean anything, and the tree's world vertices must
    // still match.
    EXPECT_FALSE(scene.group->position == oldPlace);
    ExpectSameWorld(scene.World(), before);
    // The box is now about the new origin, within rounding of half a unit.
    CVec3 centre;
    centre.SetSum(scene.group->boxMax, scene.group->boxMin).Scale(0.5f);
    EXPECT_VEC_NEAR(centre, CVec3(), 0.5f);
}

TEST_F(GroupTransform, RecenterWithoutUpdateLeavesTheMatricesAlone) {
    CGroupObj group;
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(), CVec3(8, 0, 0)));
    group.Update(CMat4(), 0);
    const CMat4 world = group.worldMatrix;
    // With 0, the position moves to the rounded centre, 8, but worldMatrix is not recomputed. A
    // group without children keeps its position.
    group.Recenter(0);
    EXPECT_VEC_NEAR(group.position, CVec3(8, 0, 0), 0.0f);
    EXPECT_TRUE(group.worldMatrix == world);

    CGroupObj empty;
    empty.position.Set(1, 1, 1);
    empty.Recenter(1);
    EXPECT_VEC_NEAR(empty.position, CVec3(1, 1, 1), 0.0f);
}

}  // namespace
