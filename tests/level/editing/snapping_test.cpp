/*
 * Exercises the snapping helpers, which read their settings from gSettings.editor, the scope from
 * gLevelState and axis locks from gAxisFreedom. SnapAngle cuts an angle to whole steps toward
 * zero, SnapPosition rounds a point in world, scope-local or delta mode, and ApplyAxisLock puts
 * reference values on locked axes. Each case first sets every global it depends on.
 */
#include "level/editing/snapping.h"

#include <gtest/gtest.h>

#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

using SnappingTest = TreeEditTest;

TEST_F(SnappingTest, RotationSnapsByTruncation) {
    struct Case {
        int snapping;
        float step;
        float in;
        float out;
        int steps;
    };
    // Traced with step 15: 29 is 1.93 steps, cut to 1, giving 15; -29 is cut toward zero to -1,
    // giving -15; 14.9 gives 0. With step 45, 100 is 2.22 steps, giving 90. With snapping off or a
    // zero step the angle is left alone and 0 is returned.
    for (const Case c :
         {Case{1, 15.0f, 29.0f, 15.0f, 1}, Case{1, 15.0f, -29.0f, -15.0f, -1},
          Case{1, 15.0f, 30.0f, 30.0f, 2}, Case{1, 15.0f, 14.9f, 0.0f, 0}, Case{1, 45.0f, 100.0f, 90.0f, 2},
          Case{0, 15.0f, 29.0f, 29.0f, 0}, Case{1, 0.0f, 29.0f, 29.0f, 0}}) {
        SCOPED_TRACE(c.in);
        gSettings.editor.snapping = c.snapping;
        gSettings.editor.rotateSnap = c.step;
        float angle = c.in;
        EXPECT_EQ(SnapAngle(angle), c.steps);
        EXPECT_EQ(angle, c.out);
    }
}

TEST_F(SnappingTest, PositionSnapsByMode) {
    CGroupObj* scope = AddGroup({5, 0, 0});
    struct Case {
        const char* what;
        int snapping;
        int size;
        int mode;
        CGroupObj* scope;
        CVec3 in;
        CVec3 reference;
        CVec3 out;
    };
    // World mode: 20/16 = 1.25 rounds to 16; -24 is -1.5 steps and 8 is 0.5, both rounded away
    // from zero to -32 and 16; 23 gives 16. Delta snaps 20 - 3 = 17 to 16 and adds the 3 back,
    // giving 19. Local snaps against the scope at x 5, so 15 becomes 16, giving 21.
    const Case cases[] = {
        {"world", 1, 16, 0, root_, {20, 0, 0}, {3, 0, 0}, {16, 0, 0}},
        {"world halves away from zero", 1, 16, 0, root_, {-24, 8, 23}, {}, {-32, 16, 16}},
        {"delta", 1, 16, 2, root_, {20, 0, 0}, {3, 0, 0}, {19, 0, 0}},
        {"local", 1, 16, 1, scope, {20, 0, 0}, {}, {21, 0, 0}},
        {"local without scope", 1, 16, 1, nullptr, {20, 0, 0}, {}, {20, 0, 0}},
        {"unknown mode", 1, 16, 3, root_, {20, 0, 0}, {}, {20, 0, 0}},
        {"snapping off", 0, 16, 0, root_, {20, 0, 0}, {}, {20, 0, 0}},
        {"size 0", 1, 0, 0, root_, {20, 0, 0}, {}, {20, 0, 0}},
        {"negative size", 1, -16, 0, root_, {20, 0, 0}, {}, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings.editor.snapping = c.snapping;
        gSettings.editor.snapSize = c.size;
        gSettings.editor.snapMode = c.mode;
        gLevelState.currentGroup = c.scope;
        CVec3 p = c.in;
        SnapPosition(p, c.reference);
        EXPECT_EQ(p, c.out);
    }
}

TEST_F(SnappingTest, LockedAxesKeepTheReference) {
    struct Case {
        int x, y, z;
        CVec3 out;
    };
    // A flag of 1 leaves that component of v alone, while 0 puts in the reference's component, so
    // with all axes locked v becomes (1, 0, 0).
    for (const Case c : {Case{1, 0, 0, {5, 0, 0}}, Case{1, 1, 1, {5, 7, 9}}, Case{0, 1, 1, {1, 7, 9}},
                         Case{0, 0, 0, {1, 0, 0}}}) {
        gAxisFreedom[0] = c.x;
        gAxisFreedom[1] = c.y;
        gAxisFreedom[2] = c.z;
        CVec3 v(5, 7, 9);
        ApplyAxisLock(v, CVec3(1, 0, 0));
        EXPECT_EQ(v, c.out);
    }
}

}  // namespace
}  // namespace tree_edit_test
