#pragma once
// The process-wide state of the level model, in one place.
//
// One level is edited at a time, all on the user-interface thread, so the
// tree pointers, the counters and the draw-state words are plain globals.
// The document's tree-state object sets and clears the tree pointers; the
// views set the render-style word before they draw; the editor sets the
// switches at the end.

#include <cstdint>
#include <vector>

class CEditHandles;
class CGroupObj;
class CLevelObj;
class IViewRenderer;

// While a view draws the level without its selection (the selection is
// drawn over it afterwards): the selected objects inside groups, sorted, go
// to the renderer given here in place of the view's, which keeps the
// renderer's state as drawing them would but draws nothing. Each one met is
// listed, in drawing order.
struct DrawAside {
    std::vector<CLevelObj*> objects;
    IViewRenderer* renderer = nullptr;
    std::vector<CLevelObj*> met;
};

// Display flag bits.
inline constexpr uint32_t kDisplayEntityShapes = 0x1;       // entities draw their shapes
inline constexpr uint32_t kDisplayDragging = 0x2;           // a drag is changing objects: draw simply
inline constexpr uint32_t kDisplayColorOverride = 0x10000;  // the override colour is in force

struct LevelModelState {
    // --- The level tree (one document at a time).
    CGroupObj* root = nullptr;           // type 0x10000; null while no level is open
    CGroupObj* currentGroup = nullptr;   // the scope
    CLevelObj* currentObject = nullptr;  // the single selection
    int multipleSelection = 0;
    CEditHandles* editHandles = nullptr;  // owned; see DestroyEditHandles

    // --- Counters.
    // Live objects; reset and reused by each numbering pass (AssignIndex).
    int32_t objectCount = 0;
    // The last serial id given out. Only ever grows, for the whole run:
    // undo actions find objects by it.
    int32_t serialCounter = 0;
    // Numbers of the default entity names (start, model, path). They only
    // grow: new names never repeat one already read from a level.
    int32_t startNameCounter = 0;
    int32_t modelNameCounter = 0;
    int32_t pathNameCounter = 0;

    // --- Draw state of the current view pass.
    // The view's render style (kRenderWireframe, kRenderFlat, kRenderTextured).
    uint32_t renderStyle = 0;
    uint32_t displayFlags = 0;
    uint8_t overrideColor = 0;  // palette index used while kDisplayColorOverride is set
    // Eight shade indices that blocks hand the renderer during a colour
    // override; set by the document and the views' drawing set-up.
    const uint8_t* overrideFill = nullptr;
    // Set by a view for the time of one drawing pass; see DrawAside.
    DrawAside* drawAside = nullptr;

    // --- Drags.
    // Set while a drag step is handled: blocks without texture lock leave
    // their texture coordinates for ComputeDeferredTexCoords (block_object.h).
    int deferTexCoords = 0;
    // Some block's coordinates wait.
    int texCoordsDeferred = 0;

    // --- Editor switches the model reads.
    int objectModeFilter = -1;       // type code the tools are restricted to, -1 none
    int replaceUntexturedFaces = 0;  // set by the build while it writes the export
    int replaceMissingTextures = 0;
};

extern LevelModelState gLevelState;

// Back to a state without a level, for tests: the tree pointers are cleared
// (the tree is not freed), the edit handles freed, the draw state and the
// switches reset. The serial and name counters keep their values, and the
// live-object counter stays with the objects that still exist.
void ResetLevelModelState();
