// The "Display Entity Shape" switch put in force: the display flag follows
// the setting, and every entity of the level (nothing else) is updated
// again when, and only when, the flag changed.

#include "editor/document/commands/entity_shape_setting.h"

#include <gtest/gtest.h>

#include "level/editing/level_tree_state.h"
#include "level/entities/entity_object.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "tests/level/block_test_shapes.h"

namespace {

// An entity that counts its updates.
class CountingEntity : public CEntityObj {
public:
    // Counts calls to Update and still runs the entity's own Update, so a rebuild behaves as
    // usual.
    int updates = 0;
    void Update(const CMat4& parentMatrix, int flags) override {
        ++updates;
        CEntityObj::Update(parentMatrix, flags);
    }
};

// One counting entity nested in a group, one directly under the root, and a block beside them.
class EntityShapeSettingTest : public testing::Test {
protected:
    void SetUp() override {
        root = new CGroupObj;
        root->type = OBJ_ROOT;
        group = new CGroupObj;
        root->AppendChild(group);
        group->AppendChild(nested = new CountingEntity);
        root->AppendChild(top = new CountingEntity);
        root->AppendChild(MakeBoxBlock(CVec3(0, 0, 0), CVec3(16, 16, 16)));
        root->Refresh(-1);
        // Refresh(-1) updates everything once; the counters are zeroed after it so tests see only
        // the updates the setting caused.
        nested->updates = top->updates = 0;
        gSettings.general = CGeneralPrefs();
        // Shapes start shown, so switching the setting off is a change.
        gLevelState.displayFlags = kDisplayEntityShapes;
    }
    void TearDown() override {
        gLevelState.root = nullptr;
        ResetLevelModelState();
        delete root;
        gSettings.general = CGeneralPrefs();
    }
    std::vector<int> Updates() const { return {nested->updates, top->updates}; }

    CGroupObj* root = nullptr;
    CGroupObj* group = nullptr;
    CountingEntity* nested = nullptr;
    CountingEntity* top = nullptr;
};

}  // namespace

TEST_F(EntityShapeSettingTest, AChangedSwitchRebuildsEveryEntityOnce) {
    CLevelDocument document;
    SetLevelRoot(root);
    // A second flag is set so the check below shows that only the entity-shape bit is touched.
    gLevelState.displayFlags |= kDisplayDragging;
    gSettings.general.displayEntityShape = 0;
    ApplyEntityShapeSetting();
    EXPECT_EQ(gLevelState.displayFlags, kDisplayDragging);
    EXPECT_EQ(Updates(), (std::vector<int>{1, 1}));
    ApplyEntityShapeSetting();
    EXPECT_EQ(Updates(), (std::vector<int>{1, 1})) << "off when already off rebuilds nothing";
    gSettings.general.displayEntityShape = 1;
    // Back on: the bit returns beside the dragging flag and each entity is updated once more,
    // giving {2, 2}.
    ApplyEntityShapeSetting();
    EXPECT_EQ(gLevelState.displayFlags, kDisplayDragging | kDisplayEntityShapes);
    EXPECT_EQ(Updates(), (std::vector<int>{2, 2}));
}

// No CLevelDocument exists and the root is set directly: the flag stays and even an explicit
// rebuild updates no entity.
TEST_F(EntityShapeSettingTest, NothingWithoutADocument) {
    gLevelState.root = root;
    gSettings.general.displayEntityShape = 0;
    ApplyEntityShapeSetting();
    EXPECT_EQ(gLevelState.displayFlags, kDisplayEntityShapes);
    RebuildEntityShapes();
    EXPECT_EQ(Updates(), (std::vector<int>{0, 0}));
}
