// Groups: owning children, numbering, flags, visiting, bounds, drawing,
// pages, copying and the texture operations passed on to the children.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/math/angles.h"
#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

using Group = LevelStateTest;

// A leaf that records the face operations it is given.
class FaceLeaf : public TestLeaf {
public:
    // Records one line per operation received, so a test can compare the arguments each child was
    // given.
    std::vector<std::string> log;
    int SetFaceTexture(const char* name, int face) override {
        log.push_back(std::string("texture ") + name + " " + std::to_string(face));
        return 1;
    }
    int SetFaceMapping(int xo, int yo, float xs, float ys, float rot, int face) override {
        log.push_back("mapping " + std::to_string(xo) + " " + std::to_string(yo) + " " +
                      FormatRendererNumber(xs) + " " + FormatRendererNumber(ys) + " " +
                      FormatRendererNumber(rot) + " " + std::to_string(face));
        return 1;
    }
    int SetFaceShading(float ambient, float albedo, int faceFlags, int face) override {
        log.push_back("shading " + FormatRendererNumber(ambient) + " " + FormatRendererNumber(albedo) + " " +
                      std::to_string(faceFlags) + " " + std::to_string(face));
        return 1;
    }
    // Returns 0, while the group's own RefreshTextures still reports 1 in the test below.
    int RefreshTextures(int event) override {
        log.push_back("refresh " + std::to_string(event));
        return 0;
    }
};

// The tree of the numbering example: a root with two groups of two objects.
std::unique_ptr<CGroupObj> MakeTwoByTwo(CGroupObj** groups = nullptr, TestLeaf** leaves = nullptr) {
    // Builds a root over two groups of two TestLeaf objects each, seven objects in all.
    // AppendChild gives the root ownership of the whole tree, and the optional arrays receive the
    // groups and leaves in build order.
    auto root = std::make_unique<CGroupObj>();
    root->type = OBJ_ROOT;
    root->SetName("Root");
    for (int g = 0; g < 2; ++g) {
        auto* group = new CGroupObj;
        root->AppendChild(group);
        if (groups) groups[g] = group;
        for (int i = 0; i < 2; ++i) {
            auto* leaf = new TestLeaf;
            group->AppendChild(leaf);
            if (leaves) leaves[g * 2 + i] = leaf;
        }
    }
    return root;
}

TEST_F(Group, NewGroup) {
    CGroupObj group;
    EXPECT_EQ(group.type, OBJ_GROUP);
    EXPECT_STREQ(group.name, "Group");
    EXPECT_EQ(group.colorIndex, 0);
    EXPECT_EQ(group.GetChildCount(), 0);
    EXPECT_EQ(group.GetChild(0), nullptr);
}

// gLevelState.objectCount counts live objects. The tree adds seven (root, two groups, four
// leaves), and deleting the root brings the count back, so every child was deleted with it.
TEST_F(Group, DeletingAGroupDeletesItsChildren) {
    const int32_t live = gLevelState.objectCount;
    {
        auto root = MakeTwoByTwo();
        EXPECT_EQ(gLevelState.objectCount, live + 7);
    }
    EXPECT_EQ(gLevelState.objectCount, live);
}

// Out-of-range indices on either side give null. RemoveChild of null or of another group's child
// returns null and changes nothing. Removing b detaches it, shifts c down to index 1 and hands b
// back to the caller to delete.
TEST_F(Group, ChildrenByIndexAndRemoval) {
    CGroupObj group, other;
    auto* a = new TestLeaf;
    auto* b = new TestLeaf;
    auto* c = new TestLeaf;
    group.AppendChild(a);
    group.AppendChild(b);
    group.AppendChild(c);
    auto* stranger = new TestLeaf;
    other.AppendChild(stranger);
    EXPECT_EQ(a->parent, &group);
    EXPECT_EQ(group.GetChild(1), b);
    EXPECT_EQ(group.GetChild(3), nullptr);
    EXPECT_EQ(group.GetChild(-1), nullptr);

    EXPECT_EQ(group.RemoveChild(stranger), nullptr);
    EXPECT_EQ(stranger->parent, &other);
    EXPECT_EQ(group.RemoveChild(nullptr), nullptr);
    EXPECT_EQ(group.GetChildCount(), 3);

    EXPECT_EQ(group.RemoveChild(b), b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(group.GetChild(0), a);
    EXPECT_EQ(group.GetChild(1), c);
    EXPECT_EQ(group.RemoveChild(b), nullptr);
    delete b;
}

// Numbering is pre-order from 0 and returns the number of objects numbered: root 0, first group 1,
// its leaves 2 and 3, second group 4, its leaves 5 and 6, 7 in all. From groups[1] alone the
// numbers are 0, 1 and 2, returning 3.
TEST_F(Group, RenumberNumbersTheTreeInPreOrder) {
    CGroupObj* groups[2];
    TestLeaf* leaves[4];
    auto root = MakeTwoByTwo(groups, leaves);
    EXPECT_EQ(root->Renumber(), 7);
    EXPECT_EQ(root->index, 0);
    EXPECT_EQ(groups[0]->index, 1);
    EXPECT_EQ(leaves[0]->index, 2);
    EXPECT_EQ(leaves[1]->index, 3);
    EXPECT_EQ(groups[1]->index, 4);
    EXPECT_EQ(leaves[2]->index, 5);
    EXPECT_EQ(leaves[3]->index, 6);
    // Again from a sub-tree: its own counting restarts.
    EXPECT_EQ(groups[1]->Renumber(), 3);
    EXPECT_EQ(leaves[3]->index, 2);
}

TEST_F(Group, SetFlagsOnALockedGroupLeavesTheChildren) {
    CGroupObj group;
    auto* child = new TestLeaf;
    group.AppendChild(child);
    group.flags = kObjLocked;
    // The first argument gives the new bits and the second the mask. A locked group refuses,
    // returns 0 and passes nothing to its children.
    EXPECT_EQ(group.SetFlags(kObjHidden, kObjHidden), 0);
    EXPECT_EQ(group.flags, kObjLocked);
    EXPECT_EQ(child->flags, 0u);

    // Children's own refusals do not stop the group.
    auto* locked = new TestLeaf;
    locked->flags = kObjLocked;
    group.AppendChild(locked);
    group.flags = 0;
    EXPECT_EQ(group.SetFlags(kObjHidden, kObjHidden), 1);
    EXPECT_EQ(group.flags, kObjHidden);
    EXPECT_EQ(child->flags, kObjHidden);
    EXPECT_EQ(locked->flags, kObjLocked);
    // A mask holding kObjLocked does reach the locked child: hidden and locked are both cleared,
    // leaving 0.
    EXPECT_EQ(group.SetFlags(0, kObjHidden | kObjLocked), 1);
    EXPECT_EQ(locked->flags, 0u);
}

// ForEach visits in pre-order and returns 1 when every callback returns 1. A 0 stops the walk at
// once, so stopping at leaves[1] sees only root, groups[0], leaves[0] and leaves[1].
TEST_F(Group, VisitsParentsFirstAndStopsAtZero) {
    CGroupObj* groups[2];
    TestLeaf* leaves[4];
    auto root = MakeTwoByTwo(groups, leaves);
    struct Walk {
        std::vector<CLevelObj*> seen;
        CLevelObj* stopAt = nullptr;
    } walk;
    auto visit = [](CLevelObj* o, void* user) {
        auto* w = static_cast<Walk*>(user);
        w->seen.push_back(o);
        return o == w->stopAt ? 0 : 1;
    };
    EXPECT_EQ(root->ForEach(visit, &walk), 1);
    EXPECT_EQ(walk.seen, (std::vector<CLevelObj*>{root.get(), groups[0], leaves[0], leaves[1], groups[1],
                                                  leaves[2], leaves[3]}));
    walk.seen.clear();
    walk.stopAt = leaves[1];
    EXPECT_EQ(root->ForEach(visit, &walk), 0);
    EXPECT_EQ(walk.seen.size(), 4u);

    // With matrices: every object passes its own world matrix.
    groups[1]->position.Set(10, 0, 0);
    leaves[3]->position.Set(0, 1, 0);
    // Update runs first so the world matrices are set. Translation sits in row 3: groups[1] is at
    // (10, 0, 0), and leaves[3], one unit up inside it, is at (10, 1, 0).
    root->Update(CMat4(), 0);
    std::vector<CVec3> places;
    EXPECT_EQ(
        root->ForEachWorld(
            [](CLevelObj*, const CMat4& m, void* user) {
                static_cast<std::vector<CVec3>*>(user)->push_back(CVec3(m.m[3][0], m.m[3][1], m.m[3][2]));
                return 1;
            },
            &places),
        1);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_VEC_NEAR(places[4], CVec3(10, 0, 0), 0.0f);
    EXPECT_VEC_NEAR(places[6], CVec3(10, 1, 0), 0.0f);
}

// The object itself is counted along with its sub-tree. Root matches OBJ_ROOT once, an empty group
// matches OBJ_GROUP once, and the four default TestLeaf objects match OBJ_BLOCK under
// kObjFamilyMask.
TEST_F(Group, CountKindCountsTheSubTree) {
    auto root = MakeTwoByTwo();
    EXPECT_EQ(root->CountKind(OBJ_BLOCK, kObjFamilyMask), 4);
    EXPECT_EQ(root->CountKind(OBJ_GROUP, kObjFamilyMask), 2);
    EXPECT_EQ(root->CountKind(OBJ_ROOT, kObjFamilyMask), 1);
    CGroupObj empty;
    EXPECT_EQ(empty.CountKind(OBJ_GROUP, kObjFamilyMask), 1);
    EXPECT_EQ(empty.CountKind(OBJ_BLOCK, kObjFamilyMask), 0);
}

// UpdateBounds of an empty group zeroes box, centroid and radius even when they held values, and
// drawing sends no renderer call at all.
TEST_F(Group, EmptyGroupHasNoBoundsAndDrawsNothing) {
    CGroupObj group;
    group.boxMax.Set(5, 5, 5);
    group.centroid.Set(1, 1, 1);
    group.radius = 3;
    group.UpdateBounds();
    EXPECT_VEC_NEAR(group.boxMax, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(group.boxMin, CVec3(), 0.0f);
    EXPECT_VEC_NEAR(group.centroid, CVec3(), 0.0f);
    EXPECT_EQ(group.radius, 0.0f);
    RecordingRenderer renderer;
    group.Draw(renderer, CMat4());
    group.DrawWorld(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

// Child boxes are in group space: the first spans x 1 to 3 after its (1, 0, 0) offset, the second
// y 9 to 11 after (0, 10, 0). Their union runs from (-1, 0, -1) to (3, 11, 2). The centroid is its
// middle, and the radius is the half-diagonal (2, 5.5, 1.5).
TEST_F(Group, BoundsComeFromTwoCornersOfEachChild) {
    CGroupObj group;
    group.AppendChild(MakeBoxLeaf(CVec3(0, 0, 0), CVec3(2, 2, 2), CVec3(1, 0, 0)));
    group.AppendChild(MakeBoxLeaf(CVec3(-1, -1, -1), CVec3(1, 1, 1), CVec3(0, 10, 0)));
    group.Update(CMat4(), 0);
    EXPECT_VEC_NEAR(group.boxMin, CVec3(-1, 0, -1), 0.0f);
    EXPECT_VEC_NEAR(group.boxMax, CVec3(3, 11, 2), 0.0f);
    EXPECT_VEC_NEAR(group.centroid, CVec3(1, 5.5f, 0.5f), 1e-6f);
    EXPECT_NEAR(group.radius, CVec3(2, 5.5f, 1.5f).Length(), 1e-5f);

    // A turned child contributes its two turned corners, not its turned box.
    CGroupObj turned;
    // Only the child's boxMin and boxMax go through its local matrix. After a quarter turn about
    // x, the group's corners are exactly those two points, not a box around all eight corners.
    TestLeaf* leaf = MakeBoxLeaf(CVec3(-1, -2, 0), CVec3(1, 2, 0));
    leaf->rotation.Set(kHalfPi, 0, 0);
    turned.AppendChild(leaf);
    turned.Update(CMat4(), 0);
    CVec3 hi, lo;
    leaf->localMatrix.TransformPointTo(hi, leaf->boxMax);
    leaf->localMatrix.TransformPointTo(lo, leaf->boxMin);
    EXPECT_VEC_NEAR(turned.boxMax, hi, 0.0f);
    EXPECT_VEC_NEAR(turned.boxMin, lo, 0.0f);
}

// Translations chain down: (1, 0, 0) + (0, 2, 0) + (0, 0, 3) puts the leaf at (1, 2, 3). The outer
// box tops out at (1, 3, 4), which leaves out the outer group's own position.
TEST_F(Group, UpdatePassesTheWorldMatrixDown) {
    CGroupObj outer;
    auto* inner = new CGroupObj;
    auto* leaf = MakeBoxLeaf(CVec3(), CVec3(1, 1, 1), CVec3(0, 0, 3));
    outer.AppendChild(inner);
    inner->AppendChild(leaf);
    outer.position.Set(1, 0, 0);
    inner->position.Set(0, 2, 0);
    outer.Update(CMat4(), 0);
    CVec3 place;
    leaf->GetWorldPosition(place);
    EXPECT_VEC_NEAR(place, CVec3(1, 2, 3), 1e-6f);
    EXPECT_VEC_NEAR(outer.boxMax, CVec3(1, 3, 4), 1e-6f);
}

// Draw sets the group's world matrix under the parent (x 100, z 7) and tests the group box (0, 0,
// 0)-(6, 1, 1). It then sets each child's matrix and draws the child, so the second child lands at
// x 105. DrawWorld starts from no parent, giving 0 and 5.
TEST_F(Group, DrawWalksTheChildrenUnderTheGroupMatrix) {
    CGroupObj group;
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(1, 1, 1)));
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(1, 1, 1), CVec3(5, 0, 0)));
    group.position.Set(0, 0, 7);
    group.Update(CMat4(), 0);
    CMat4 parent;
    parent.Translation(100, 0, 0);
    RecordingRenderer renderer;
    gLevelState.renderStyle = kRenderFlat;
    group.Draw(renderer, parent);
    EXPECT_EQ(renderer.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "SetWorldMatrix",
                                                          "DrawEdges", "SetWorldMatrix", "DrawEdges"}));
    EXPECT_EQ(renderer.calls[0].matrix->m[3][0], 100.0f);
    EXPECT_EQ(renderer.calls[0].matrix->m[3][2], 7.0f);
    EXPECT_EQ(renderer.calls[1].Text(), "IsBoxVisible((0 0 0), (6 1 1))");
    EXPECT_EQ(renderer.calls[4].matrix->m[3][0], 105.0f);

    renderer.Clear();
    group.DrawWorld(renderer);
    EXPECT_EQ(renderer.calls[0].matrix->m[3][0], 0.0f);
    EXPECT_EQ(renderer.calls[4].matrix->m[3][0], 5.0f);

    // Hidden, or outside the view: nothing below is drawn.
    renderer.Clear();
    // An invisible box stops drawing right after the test, and a hidden group sends no call, not
    // even the matrix.
    renderer.boxVisible = 0;
    group.Draw(renderer, parent);
    EXPECT_EQ(renderer.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible"}));
    renderer.Clear();
    renderer.boxVisible = 1;
    group.flags = kObjHidden;
    group.Draw(renderer, parent);
    EXPECT_TRUE(renderer.calls.empty());
}

// With kObjDrawAsBox the group draws its own box as one DrawEdges after the matrix and visibility
// test, with corner 0 at the box maximum (1, 1, 1). As the current group it draws its child
// instead.
TEST_F(Group, ABoxGroupDrawsItsChildrenOnlyAsTheScope) {
    CGroupObj group;
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(1, 1, 1)));
    group.Update(CMat4(), 0);
    group.flags = kObjDrawAsBox;
    RecordingRenderer renderer;
    group.Draw(renderer, CMat4());
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[2].Text(), "DrawEdges(8, 24, vertices[8], indices[24])");
    EXPECT_VEC_NEAR(renderer.calls[2].vertices[0].pos, CVec3(1, 1, 1), 0.0f);

    gLevelState.currentGroup = &group;
    renderer.Clear();
    group.Draw(renderer, CMat4());
    EXPECT_EQ(renderer.Names(),
              (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "SetWorldMatrix", "DrawEdges"}));
}

// Colour 200 is sent third, after the matrix and the visibility test, only in wireframe with no
// outer override, and overrideColor is left at 200 after drawing. Flat style or an outer override
// keeps colour 9.
TEST_F(Group, AColouredGroupLendsItsColourInWireframe) {
    CGroupObj group;
    group.AppendChild(MakeBoxLeaf(CVec3(), CVec3(1, 1, 1)));
    group.Update(CMat4(), 0);
    group.colorIndex = 200;
    RecordingRenderer renderer;

    struct Case {
        uint32_t style;
        uint32_t display;
        bool coloured;
    };
    const Case cases[] = {{kRenderWireframe, 0, true},
                          {kRenderFlat, 0, false},
                          {kRenderWireframe, kDisplayColorOverride, false}};
    for (const Case& c : cases) {
        renderer.Clear();
        gLevelState.renderStyle = c.style;
        gLevelState.displayFlags = c.display;
        gLevelState.overrideColor = 9;
        group.Draw(renderer, CMat4());
        const std::vector<std::string> names = renderer.Names();
        EXPECT_EQ(names[2] == "SetColor", c.coloured);
        if (c.coloured) {
            EXPECT_EQ(renderer.calls[2].Text(), "SetColor(200)");
            EXPECT_EQ(gLevelState.overrideColor, 200);  // the byte is left as it was set
        } else {
            EXPECT_EQ(gLevelState.overrideColor, 9);
        }
        // An override the group started ends with it; an outer one stays.
        EXPECT_EQ(gLevelState.displayFlags, c.display);
    }
}

// A group lists three pages, the first named properties and pointing to CGroupObj::groupPage. A
// root lists the same pages minus 211.
TEST_F(Group, PagesOfAGroupAndOfTheRoot) {
    CGroupObj group;
    PropertyPageList list;
    EXPECT_EQ(group.GetPropertyPages(list, 0), 3);
    EXPECT_EQ(list.ids, (std::vector<int>{199, 211, 150}));
    EXPECT_STREQ(list.names[0], "properties");
    EXPECT_EQ(list.pages[0], &CGroupObj::groupPage);

    CGroupObj root;
    root.type = OBJ_ROOT;
    list.Clear();
    EXPECT_EQ(root.GetPropertyPages(list, 0), 2);
    EXPECT_EQ(list.ids, (std::vector<int>{199, 150}));
}

// With nested set, the group returns the sum of its children's counts. The first SharingLeaf adds
// the shared page and returns 1, the second finds it and returns 0, and the plain TestLeaf adds
// nothing, so the list holds one page, id 217.
TEST_F(Group, NestedPagesAreTheChildrensSum) {
    // A child class that shares a page for multiple selections.
    static PropertyPageRef sharedPage{kPageMultiBlock, "<blocks>"};
    class SharingLeaf : public TestLeaf {
    public:
        int GetPropertyPages(PropertyPageList& list, int nested) override {
            if (!nested) return TestLeaf::GetPropertyPages(list, 0);
            if (list.Contains(sharedPage)) return 0;
            list.Append(sharedPage);
            return 1;
        }
    };
    CGroupObj group;
    group.AppendChild(new SharingLeaf);
    group.AppendChild(new TestLeaf);
    group.AppendChild(new SharingLeaf);
    PropertyPageList list;
    EXPECT_EQ(group.GetPropertyPages(list, 1), 1);
    EXPECT_EQ(list.ids, (std::vector<int>{217}));
}

TEST_F(Group, EditKinds) {
    CGroupObj group;
    // CanEdit and BeginEdit agree, accepting 1, 2, 3, 8, 9 and 13 and nothing else from 0 to 14.
    for (int kind = 0; kind <= 14; ++kind) {
        const bool allowed = kind == 1 || kind == 2 || kind == 3 || kind == 8 || kind == 9 || kind == 13;
        EXPECT_EQ(group.CanEdit(kind), allowed ? 1 : 0) << kind;
        EXPECT_EQ(group.BeginEdit(kind), allowed ? 1 : 0) << kind;
    }
}

TEST_F(Group, CloneCopiesWhatCanBeCloned) {
    CGroupObj group;
    group.SetName("walls");
    group.textureLock = 1;
    group.colorIndex = 5;
    group.position.Set(1, 2, 3);
    TestLeaf* block = MakeBoxLeaf(CVec3(), CVec3(1, 1, 1));
    block->SetName("block");
    auto* fixed = new TestLeaf(OBJ_LIGHT);
    fixed->cloneable = false;
    group.AppendChild(block);
    group.AppendChild(fixed);

    // Clone copies name, type, texture lock, colour and position, and takes a new serial. It
    // copies only cloneable children: the light is left out, and the copied block is a new object
    // parented to the copy.
    std::unique_ptr<CLevelObj> clone(group.Clone());
    auto* copy = dynamic_cast<CGroupObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "walls");
    EXPECT_EQ(copy->type, OBJ_GROUP);
    EXPECT_EQ(copy->textureLock, 1);
    EXPECT_EQ(copy->colorIndex, 5);
    EXPECT_VEC_NEAR(copy->position, CVec3(1, 2, 3), 0.0f);
    EXPECT_NE(copy->serial, group.serial);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_STREQ(copy->GetChild(0)->name, "block");
    EXPECT_NE(copy->GetChild(0), block);
    EXPECT_EQ(copy->GetChild(0)->parent, copy);

    // CopyFrom replaces children that do not match the source's; copying
    // onto itself keeps them.
    CGroupObj target;
    target.AppendChild(new TestLeaf);
    // The source's uncloneable light is skipped here too, so the target ends with one child.
    EXPECT_EQ(target.CopyFrom(&group), 1);
    EXPECT_EQ(target.GetChildCount(), 1);
    EXPECT_STREQ(target.GetChild(0)->name, "block");
    EXPECT_EQ(group.CopyFrom(&group), 1);
    EXPECT_EQ(group.GetChildCount(), 2);
    // Children that match one for one take the copy in place.
    CLevelObj* kept = target.GetChild(0);
    const int32_t keptSerial = kept->serial;
    block->position.Set(7, 8, 9);
    group.RemoveChild(fixed);
    delete fixed;
    EXPECT_EQ(target.CopyFrom(&group), 1);
    ASSERT_EQ(target.GetChildCount(), 1);
    ASSERT_EQ(target.GetChild(0), kept);
    EXPECT_EQ(kept->serial, keptSerial);
    EXPECT_VEC_NEAR(kept->position, CVec3(7, 8, 9), 0.0f);
    TestLeaf notAGroup;
    // A source that is not a group, or null, returns 0.
    EXPECT_EQ(target.CopyFrom(&notAGroup), 0);
    EXPECT_EQ(target.CopyFrom(nullptr), 0);
}

TEST_F(Group, TextureLockOfTheChildren) {
    CGroupObj group;
    // Without children the group reports its own field. With children it reports 1 when all are
    // locked and -1 when they differ, and it stores the answer in textureLock.
    EXPECT_EQ(group.GetTextureLock(), 0);
    group.textureLock = 1;
    EXPECT_EQ(group.GetTextureLock(), 1);

    auto* a = new TestLeaf;
    auto* b = new TestLeaf;
    group.AppendChild(a);
    group.AppendChild(b);
    a->textureLock = 1;
    b->textureLock = 0;
    EXPECT_EQ(group.GetTextureLock(), -1);
    EXPECT_EQ(group.textureLock, -1);
    b->textureLock = 1;
    EXPECT_EQ(group.GetTextureLock(), 1);

    // SetTextureLock turns -1 into 0 and 3 into 1, stores that value in the group and every child,
    // and returns it.
    EXPECT_EQ(group.SetTextureLock(-1), 0);
    EXPECT_EQ(group.textureLock, 0);
    EXPECT_EQ(a->textureLock, 0);
    EXPECT_EQ(b->textureLock, 0);
    EXPECT_EQ(group.SetTextureLock(3), 1);
    EXPECT_EQ(a->textureLock, 1);
    EXPECT_EQ(b->textureLock, 1);
}

TEST_F(Group, FaceOperationsReachEveryChildWithAllFaces) {
    CGroupObj group;
    auto* a = new FaceLeaf;
    auto* b = new FaceLeaf;
    group.AppendChild(a);
    group.AppendChild(b);
    // Each operation goes to every child with face 3 replaced by -1, meaning all faces. The
    // refresh event passes unchanged, and the group returns 1 for it although the children return
    // 0.
    EXPECT_EQ(group.SetFaceTexture("stone", 3), 1);
    EXPECT_EQ(group.SetFaceMapping(4, -2, 0.5f, 2, 45, 3), 1);
    EXPECT_EQ(group.SetFaceShading(10, 60, 9, 3), 1);
    EXPECT_EQ(group.RefreshTextures(8), 1);
    const std::vector<std::string> expected = {"texture stone -1", "mapping 4 -2 0.5 2 45 -1",
                                               "shading 10 60 9 -1", "refresh 8"};
    EXPECT_EQ(a->log, expected);
    EXPECT_EQ(b->log, expected);
}

}  // namespace
