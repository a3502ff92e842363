#pragma once
// The settings sections that the level model reads and writes, with their
// defaults: section 3 CEditorPrefs, 4 CViewStatePrefs, 8 CGeneralPrefs,
// 9 CColorPrefs (the editor colour table) and 11 CSessionPrefs.
//
// They are declared here once, at the lowest layer that needs them. The one
// live instance of each is a member of gSettings; the editor's settings store
// loads and saves these same objects in place (field by field, payload
// fields in the order declared) and adds the sections the level model never
// touches. Code anywhere reads and writes the fields directly; there is no
// change notification.

#include <array>
#include <cstdint>

#include "level/services/view_state.h"

class CChildFrame;
class CZIVView;

// Section 3: editor options (the Preferences Main page) and run-time values.
struct CEditorPrefs {
    static constexpr int32_t kSectionId = 3;
    static constexpr int32_t kPayloadLength = 104;

    int32_t startupRecent = 1;  // reopen the most recent file at start-up
    int32_t showEntities = 1;   // entities and paths are drawn only while set
    int32_t snapping = 1;
    int32_t invertMouse = 0;
    int32_t groupSubPieces = 1;  // keep the pieces of a subtraction as one group
    int32_t reserved20 = 1;
    int32_t reserved24 = 0;
    int32_t reserved28 = 1;
    int32_t walkSpeed = 20;
    int32_t snapSize = 16;  // grid snap step
    int32_t gridLo = 16;
    int32_t hollowWall = 16;   // wall thickness of Hollow
    float rotateSnap = 15.0f;  // degrees
    int32_t reserved52 = 10;
    float reserved56 = 0.92f;
    int32_t snapMode = 0;  // 0 world, 1 local, 2 delta
    float gridSize = 16.0f;
    int32_t gridHi = 8;
    int32_t gridAutoSize = 1;
    int32_t grid2DMode = 1;
    int32_t grid3DMode = 0;
    // Capability bits of the loaded renderer plug-ins; set by the plug-in
    // loader, left alone by SetDefaults.
    int32_t renderCaps2D = 0;  // 0x1000000 grid drawing
    int32_t renderCaps3D = 0;  // 0x2000 3-D view editing, 0x20000 mipmapping
    int32_t reloadMode = 0;    // externally modified files: 0 disable, 1 prompt, 2 auto
    int32_t duplicateOffsetX = 16;
    int32_t duplicateOffsetY = 16;

    void SetDefaults();
    // Every field of other except the capability words, which come from the
    // live store's own (unless other is this object).
    void Assign(const CEditorPrefs& other);
};

// Section 8: general switches (the Preferences Advanced page).
struct CGeneralPrefs {
    static constexpr int32_t kSectionId = 8;
    static constexpr int32_t kPayloadLength = 72;

    int32_t animatedTextures = 1;
    int32_t autoCenter = 0;  // centre the views on a group when the scope changes
    int32_t autoDefaultLayout = 1;
    int32_t autoMoveMode = 1;
    int32_t displayEntityShape = 1;
    int32_t reserved20 = 1;
    int32_t reserved24 = 0;
    int32_t no3DViewEditing = 1;  // 1 when the 3-D renderer cannot edit (caps bit 13 clear)
    int32_t reserved32 = 0;
    int32_t saveWinPositions = 1;  // the side file keeps the view placements
    int32_t boundBoxDuringChanges = 1;
    int32_t reserved44 = 0;
    int32_t reserved48 = 0;
    int32_t textureMipmapping = 0;
    int32_t reserved56 = 0;
    int32_t unsavedQuery = 1;
    int32_t reserved64 = 0;
    int32_t attachActionToView = 0;

    // no3DViewEditing follows the live store's renderCaps3D.
    void SetDefaults();
    void Assign(const CGeneralPrefs& other);
};

// One frame layout slot: the view kind and its child frame's rectangle in
// the main frame's client coordinates; bit 0 of extra is set while a view
// occupies the slot.
struct LayoutSlot {
    int32_t kind = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t extra = 0;
};

// One entry of the view table; the slot index is the view's layout slot.
struct ViewTableEntry {
    CChildFrame* frame = nullptr;
    CZIVView* view = nullptr;  // null while the slot is free
    int32_t reserved = 0;
};

// Section 4: the view layout slots (stored), and behind them the view table
// and the views' saved states (not stored).
struct CViewStatePrefs {
    static constexpr int32_t kSectionId = 4;
    static constexpr int32_t kPayloadLength = 388;
    static constexpr int kSlotCount = 16;

    int32_t slotCount = 4;
    std::array<LayoutSlot, kSlotCount> slots = DefaultSlots();

    // Not stored.
    int32_t pendingSlot = -1;  // the slot the next created view takes
    int32_t openCount = 0;     // views registered
    std::array<ViewTableEntry, kSlotCount> viewTable{};
    std::array<ViewState, kSlotCount> viewStates{};

    // The stored payload back to its defaults (kinds top, front, side, 3-D).
    void SetDefaults();
    // Zeroes the sixteen view states.
    void ClearViewStates();
    // A layout slot for a new view of the kind: the first of slots 0 to 3 of
    // that kind whose table entry is free, else the first free one of 4 to 15
    // (which is cleared); -1 when none is free.
    int FindSlot(int32_t kind);
    // The state stored for (kind, id); null for an id below 1 or none.
    ViewState* FindViewState(int32_t viewKind, int32_t viewId);
    // Stores a state under (kind, id) in its own record or the last free one;
    // nothing for an id below 1 or when every record is taken.
    void StoreViewState(int32_t viewKind, int32_t viewId, const ViewState& state);

    static constexpr std::array<LayoutSlot, kSlotCount> DefaultSlots() {
        std::array<LayoutSlot, kSlotCount> s{};
        s[0].kind = kViewTop;
        s[1].kind = kViewFront;
        s[2].kind = kViewSide;
        s[3].kind = kView3D;
        return s;
    }
};

// One row of the editor colour table.
struct EditorColor {
    int32_t rgb = 0;           // 0x00BBGGRR
    int32_t paletteIndex = 0;  // view palette entry reserved for the colour, set when the palette is built
    int32_t flag = 0;
    int32_t nameId = 0;     // string id of the display name; the colour's id in the settings file
    char keyName[32] = {};  // key in colour scheme files
};

// Rows of the editor colour table, by what they colour.
enum EditorColorRow : int {
    kColorNormal = 0,
    kColorSolid,
    kColorSelect,
    kColorEntity,
    kColorGrid,
    kColorGrid10,
    kColorGridAxes,
    kColorGroup,  // also marks the members of a multiple selection
    kColorDot,
    kColorFace,
    kColorCrosshair,
    kColorCrosshair1,
    kColorView,
    kColor3DView,
    kColorLight,
    kColorSound,
    kColorPosition,
    kColorLvc,
    kColorModel,
    kColorSprite,
    kColorPath,
    kColorEyePoint,
    kColorLookAtPoint,
    kColorTerrain,
    kColorXAxis,
    kColorYAxis,
    kColorZAxis,
    kEditorColorCount
};

// Section 9: the editor colour table (stored as {nameId, rgb} pairs).
struct CColorPrefs {
    static constexpr int32_t kSectionId = 9;

    std::array<EditorColor, kEditorColorCount> rows = DefaultRows();

    // Every row back to the built-in table.
    void SetDefaults();
    // The row whose nameId is the id, or null.
    EditorColor* FindByNameId(int32_t nameId);

    static constexpr std::array<EditorColor, kEditorColorCount> DefaultRows();
};

// Section 11: one stored word, then the run-time configuration that the
// start-up options file sets.
struct CSessionPrefs {
    static constexpr int32_t kSectionId = 11;
    static constexpr int32_t kPayloadLength = 4;

    int32_t reservedWord = 0;

    // Not stored.
    int32_t writeSourceVersion = 1;  // vertex-list block bodies and the version line
    int32_t writeSourceExtras = 0;   // texture axes in the export and the last version digit
    int32_t wadListing = 0;
    int32_t extractMipLevels = 0;
    // Recompute words applied around object edits: byte 0 when a drag
    // begins, byte 2 when it ends.
    int32_t moveRecompute = 0;
    int32_t rotateRecompute = 0xC0000;
    int32_t scaleRecompute = 0xC0000;
    int32_t groupMoveRecompute = 0;
    int32_t groupRotateRecompute = 0xC0002;
    int32_t groupScaleRecompute = 0xC0002;
    int32_t vertexRecompute = 0x20000;  // vertex, edge and face moves
    int32_t scopeRecompute = 0;
    char defaultWad[32] = "default.wad";
    char defaultTexture[32] = "#default";  // replaces missing textures in a build
    int32_t projectBarOption = 0;
    int32_t viewListEnabled = 1;
    int32_t undoDepth = 8;
    int32_t sortTextures = 0;
    int32_t keepNamedBlobs = 1;
    int32_t keepWindowPlacement = 1;
    int32_t keepBarStates = 1;
    int32_t unusedOption292 = 0;

    void SetDefaults();
};

// The live sections.
struct SettingsRecords {
    CEditorPrefs editor;
    CViewStatePrefs viewState;
    CGeneralPrefs general;
    CColorPrefs colors;
    CSessionPrefs session;
};

extern SettingsRecords gSettings;

// --- The built-in colour table.

constexpr std::array<EditorColor, kEditorColorCount> CColorPrefs::DefaultRows() {
    struct Row {
        const char* key;
        int32_t nameId;
        int r, g, b;
        int32_t flag;
    };
    constexpr Row kRows[kEditorColorCount] = {
        {"normal_color", 61311, 255, 255, 255, 1},   {"solid_color", 61331, 128, 128, 128, 1},
        {"select_color", 61312, 255, 35, 6, 0},      {"entity_color", 61313, 36, 192, 232, 0},
        {"grid_color", 61314, 60, 60, 60, 0},        {"grid10_color", 61315, 100, 100, 100, 0},
        {"gridaxes_color", 61316, 120, 160, 120, 0}, {"group_color", 61317, 224, 152, 80, 0},
        {"dot_color", 61318, 255, 255, 0, 1},        {"face_color", 61319, 192, 192, 0, 0},
        {"crosshair_color", 61320, 24, 100, 244, 0}, {"crosshair1_color", 61321, 4, 208, 24, 0},
        {"view_color", 61322, 0, 0, 0, 0},           {"3dview_color", 61323, 0, 57, 77, 0},
        {"light_color", 61324, 255, 248, 0, 1},      {"sound_color", 61325, 75, 255, 0, 1},
        {"pos_color", 61326, 0, 156, 0, 1},          {"lvc_color", 61327, 104, 255, 255, 1},
        {"mdl_color", 61328, 0, 0, 255, 1},          {"sprite_color", 61329, 199, 62, 255, 1},
        {"path_color", 61330, 214, 187, 29, 1},      {"eye_pt_color", 61360, 255, 0, 0, 0},
        {"look_at_pt_color", 61361, 0, 255, 0, 0},   {"terrain_color", 61362, 143, 149, 212, 0},
        {"xaxis_color", 61363, 0, 0, 255, 0},        {"yaxis_color", 61364, 0, 255, 0, 0},
        {"zaxis_color", 61365, 255, 0, 0, 0},
    };
    std::array<EditorColor, kEditorColorCount> rows{};
    for (int i = 0; i < kEditorColorCount; ++i) {
        rows[i].rgb = kRows[i].r | kRows[i].g << 8 | kRows[i].b << 16;
        rows[i].flag = kRows[i].flag;
        rows[i].nameId = kRows[i].nameId;
        for (int c = 0; kRows[i].key[c] && c < 31; ++c) rows[i].keyName[c] = kRows[i].key[c];
    }
    return rows;
}
