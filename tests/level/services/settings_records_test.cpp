// The settings sections the level model reads: defaults, the Assign rules,
// layout slots and view states, and the editor colour table.

#include "level/services/settings_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Tests write the process-wide gSettings, including the live capability words, so SetUp keeps a
// whole copy and TearDown assigns it back; each test starts from whatever the process held before,
// not from fixed values.
class SettingsRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { saved = gSettings; }
    void TearDown() override { gSettings = saved; }
    SettingsRecords saved;
};

// Every expected value is what a default-constructed CEditorPrefs holds, without calling
// SetDefaults; the reserved words are checked as well because they are part of the payload.
TEST_F(SettingsRecordsTest, EditorDefaults) {
    const CEditorPrefs p;
    EXPECT_EQ(p.startupRecent, 1);
    EXPECT_EQ(p.showEntities, 1);
    EXPECT_EQ(p.snapping, 1);
    EXPECT_EQ(p.invertMouse, 0);
    EXPECT_EQ(p.groupSubPieces, 1);
    EXPECT_EQ(p.reserved20, 1);
    EXPECT_EQ(p.reserved28, 1);
    EXPECT_EQ(p.walkSpeed, 20);
    EXPECT_EQ(p.snapSize, 16);
    EXPECT_EQ(p.gridLo, 16);
    EXPECT_EQ(p.hollowWall, 16);
    EXPECT_EQ(p.rotateSnap, 15.0f);
    EXPECT_EQ(p.reserved52, 10);
    EXPECT_EQ(p.reserved56, 0.92f);
    EXPECT_EQ(p.snapMode, 0);
    EXPECT_EQ(p.gridSize, 16.0f);
    EXPECT_EQ(p.gridHi, 8);
    EXPECT_EQ(p.gridAutoSize, 1);
    EXPECT_EQ(p.grid2DMode, 1);
    EXPECT_EQ(p.grid3DMode, 0);
    EXPECT_EQ(p.renderCaps2D, 0);
    EXPECT_EQ(p.renderCaps3D, 0);
    EXPECT_EQ(p.reloadMode, 0);
    EXPECT_EQ(p.duplicateOffsetX, 16);
    EXPECT_EQ(p.duplicateOffsetY, 16);
    // Twenty-six words, as the section's payload holds them.
    EXPECT_EQ(sizeof(CEditorPrefs), size_t(CEditorPrefs::kPayloadLength));
    // The general section's size must also equal its payload length, so any added member fails
    // here.
    EXPECT_EQ(sizeof(CGeneralPrefs), size_t(CGeneralPrefs::kPayloadLength));
}

// live is gSettings.editor itself, the store Assign reads capabilities from; SetDefaults puts
// snapSize back from 64 to 16 but leaves both capability words as set.
TEST_F(SettingsRecordsTest, EditorSetDefaultsAndAssignKeepTheCapabilities) {
    CEditorPrefs& live = gSettings.editor;
    live.renderCaps2D = 0x1000000;
    live.renderCaps3D = 0x2000;
    live.snapSize = 64;
    live.SetDefaults();
    EXPECT_EQ(live.snapSize, 16);
    EXPECT_EQ(live.renderCaps2D, 0x1000000);
    EXPECT_EQ(live.renderCaps3D, 0x2000);

    // A page's copy takes the live capabilities whatever the source holds ...
    CEditorPrefs copy;
    CEditorPrefs edited;
    edited.snapSize = 32;
    edited.renderCaps3D = 0x7;
    // Assign takes snapSize 32 from edited but both capability words from gSettings.editor, so
    // edited's 0x7 is dropped and 0x2000 comes in.
    copy.Assign(edited);
    EXPECT_EQ(copy.snapSize, 32);
    EXPECT_EQ(copy.renderCaps2D, 0x1000000);
    EXPECT_EQ(copy.renderCaps3D, 0x2000);
    // ... and applying a copy to the live store leaves its capabilities.
    live.Assign(edited);
    EXPECT_EQ(live.snapSize, 32);
    EXPECT_EQ(live.renderCaps3D, 0x2000);
    live.Assign(live);
    EXPECT_EQ(live.snapSize, 32);
}

// SetDefaults clears autoCenter and derives no3DViewEditing from gSettings.editor.renderCaps3D:
// 0x2000 gives 0 and 0x20000 gives 1.
TEST_F(SettingsRecordsTest, GeneralDefaultsFollowThe3DRenderer) {
    CGeneralPrefs p;
    EXPECT_EQ(p.animatedTextures, 1);
    EXPECT_EQ(p.autoCenter, 0);
    EXPECT_EQ(p.displayEntityShape, 1);
    EXPECT_EQ(p.saveWinPositions, 1);
    EXPECT_EQ(p.unsavedQuery, 1);
    EXPECT_EQ(p.attachActionToView, 0);
    EXPECT_EQ(p.no3DViewEditing, 1);
    gSettings.editor.renderCaps3D = 0x2000;
    p.autoCenter = 1;
    p.SetDefaults();
    EXPECT_EQ(p.autoCenter, 0);
    EXPECT_EQ(p.no3DViewEditing, 0);
    gSettings.editor.renderCaps3D = 0x20000;
    p.SetDefaults();
    EXPECT_EQ(p.no3DViewEditing, 1);
    CGeneralPrefs q;
    q.autoCenter = 1;
    q.reserved64 = 9;
    // Unlike the editor section, Assign copies plainly here, including reserved words: autoCenter
    // 1 and reserved64 9 come across from q.
    p.Assign(q);
    EXPECT_EQ(p.autoCenter, 1);
    EXPECT_EQ(p.reserved64, 9);
}

TEST_F(SettingsRecordsTest, SessionDefaults) {
    CSessionPrefs p;
    EXPECT_EQ(p.reservedWord, 0);
    EXPECT_EQ(p.writeSourceVersion, 1);
    EXPECT_EQ(p.writeSourceExtras, 0);
    const int32_t words[8] = {p.moveRecompute,      p.rotateRecompute,      p.scaleRecompute,
                              p.groupMoveRecompute, p.groupRotateRecompute, p.groupScaleRecompute,
                              p.vertexRecompute,    p.scopeRecompute};
    const int32_t expected[8] = {0, 0x000C0000, 0x000C0000, 0, 0x000C0002, 0x000C0002, 0x00020000, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], expected[i]) << i;
    EXPECT_EQ(p.undoDepth, 8);
    EXPECT_STREQ(p.defaultTexture, "#default");
    EXPECT_STREQ(p.defaultWad, "default.wad");
    EXPECT_EQ(p.viewListEnabled, 1);
    EXPECT_EQ(p.keepNamedBlobs, 1);
    // SetDefaults must rewrite both a number and a string buffer that were changed after
    // construction.
    p.undoDepth = 3;
    std::strcpy(p.defaultTexture, "x");
    p.SetDefaults();
    EXPECT_EQ(p.undoDepth, 8);
    EXPECT_STREQ(p.defaultTexture, "#default");
}

// Slots 0 to 3 start with kinds 1, 4, 2 and 8 and the other twelve with kind 0.
TEST_F(SettingsRecordsTest, LayoutSlotsStartWithTheFourQuarters) {
    CViewStatePrefs p;
    EXPECT_EQ(p.slotCount, 4);
    EXPECT_EQ(p.slots[0].kind, 1);
    EXPECT_EQ(p.slots[1].kind, 4);
    EXPECT_EQ(p.slots[2].kind, 2);
    EXPECT_EQ(p.slots[3].kind, 8);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(p.slots[i].kind, 0);
    EXPECT_EQ(p.pendingSlot, -1);
    EXPECT_EQ(p.openCount, 0);
}

// FindSlot(kViewSide) returns 2 while viewTable[2] is empty. Once that entry is taken it returns
// 4, and with 4 taken it returns 5, even though slot 5 holds kind 9. That slot's record is cleared
// before it is returned. When all sixteen entries hold a view, the result is -1.
TEST_F(SettingsRecordsTest, FindSlotPrefersTheKindsQuarter) {
    CViewStatePrefs p;
    auto* someView = reinterpret_cast<CZIVView*>(&p);
    EXPECT_EQ(p.FindSlot(kViewSide), 2);
    p.viewTable[2].view = someView;
    p.slots[5].kind = 9;
    p.slots[5].left = 10;
    EXPECT_EQ(p.FindSlot(kViewSide), 4);
    p.viewTable[4].view = someView;
    EXPECT_EQ(p.FindSlot(kViewSide), 5);
    EXPECT_EQ(p.slots[5].kind, 0);  // a spare slot is cleared for its new view
    EXPECT_EQ(p.slots[5].left, 0);
    for (int i = 0; i < 16; ++i) p.viewTable[i].view = someView;
    EXPECT_EQ(p.FindSlot(kViewTop), -1);
}

// View number 0 stores nothing. A new kind and number take the last free record, viewStates[15].
// Storing the same pair again rewrites that record in place, and the same number under another
// kind is not found.
TEST_F(SettingsRecordsTest, ViewStatesAreKeyedByKindAndNumber) {
    CViewStatePrefs p;
    ViewState state;
    state.zoom = 2.5f;
    p.StoreViewState(kViewTop, 0, state);
    EXPECT_EQ(p.FindViewState(kViewTop, 0), nullptr);
    for (const ViewState& s : p.viewStates) EXPECT_EQ(s.viewId, 0);

    p.StoreViewState(kViewTop, 1, state);
    ViewState* found = p.FindViewState(kViewTop, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &p.viewStates[15]);  // the last free record
    EXPECT_EQ(found->zoom, 2.5f);
    EXPECT_EQ(p.FindViewState(kViewSide, 1), nullptr);

    state.zoom = 4.0f;
    p.StoreViewState(kViewTop, 1, state);
    EXPECT_EQ(p.FindViewState(kViewTop, 1), &p.viewStates[15]);
    EXPECT_EQ(p.viewStates[15].zoom, 4.0f);

    // With every record taken by other views nothing is stored.
    for (int i = 0; i < 15; ++i) {
        // Distinct non-zero ids mark records 0 to 14 as used and record 15 already holds top view
        // 1, so front view 1 finds no room and is dropped.
        p.viewStates[i].viewId = i + 1;
        p.viewStates[i].viewKind = kView3D;
    }
    p.StoreViewState(kViewFront, 1, state);
    EXPECT_EQ(p.FindViewState(kViewFront, 1), nullptr);

    p.ClearViewStates();
    for (const ViewState& s : p.viewStates) EXPECT_EQ(s.viewId, 0);
}

// There are 27 rows indexed by the kColor constants, each with a key name, a number id, a packed
// colour, a flag and a palette index. Colours pack the low byte first, as in 255 | 35 << 8 | 6 <<
// 16.
TEST_F(SettingsRecordsTest, EditorColourTable) {
    CColorPrefs p;
    ASSERT_EQ(p.rows.size(), 27u);
    EXPECT_STREQ(p.rows[kColorNormal].keyName, "normal_color");
    EXPECT_EQ(p.rows[kColorNormal].nameId, 61311);
    EXPECT_EQ(p.rows[kColorNormal].rgb, 0xFFFFFF);
    EXPECT_EQ(p.rows[kColorNormal].flag, 1);
    EXPECT_STREQ(p.rows[kColorSelect].keyName, "select_color");
    EXPECT_EQ(p.rows[kColorSelect].rgb, 255 | 35 << 8 | 6 << 16);
    EXPECT_STREQ(p.rows[kColorGridAxes].keyName, "gridaxes_color");
    EXPECT_STREQ(p.rows[kColorGroup].keyName, "group_color");
    EXPECT_STREQ(p.rows[kColorFace].keyName, "face_color");
    EXPECT_STREQ(p.rows[kColorLookAtPoint].keyName, "look_at_pt_color");
    EXPECT_EQ(p.rows[kColorLookAtPoint].nameId, 61361);
    EXPECT_STREQ(p.rows[kColorZAxis].keyName, "zaxis_color");
    EXPECT_EQ(p.rows[kColorZAxis].rgb, 0x0000FF);
    EXPECT_EQ(p.rows[kColorSolid].nameId, 61331);
    for (const EditorColor& row : p.rows) EXPECT_EQ(row.paletteIndex, 0);

    // 61317 is the group row's nameId; id 1 matches no row and gives nullptr.
    EXPECT_EQ(p.FindByNameId(61317), &p.rows[kColorGroup]);
    EXPECT_EQ(p.FindByNameId(1), nullptr);
    p.rows[kColorGroup].rgb = 0;
    p.rows[kColorGroup].paletteIndex = 240;
    // SetDefaults brings back the zeroed group colour; the palette index written beside it is not
    // checked.
    p.SetDefaults();
    EXPECT_EQ(p.rows[kColorGroup].rgb, 224 | 152 << 8 | 80 << 16);
}

}  // namespace
