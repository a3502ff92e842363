// The painting order of a view: lights, the level with the selection drawn
// last in the selection colour, the edit handles and the camera marker, all
// through the view's renderer object. A plug-in that throws while it draws
// loses the view: the view goes on with its kind's default object.
//
// During a drag only the selection (and the handles and the marker) change:
// the first step (or the frame drawn for it after the press, see
// KeepPictureForDrag) has the renderer keep the picture of the rest, the
// steps after start from it while its key (scene_key.h) stays the same.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/document/aside_renderer.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_messages.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/entities/light_entity.h"
#include "level/objects/edit_handles.h"
#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

uint32_t ColorRowIndex(int row) {
    return uint32_t(gSettings.colors.rows[size_t(row)].paletteIndex) & 0xFF;
}

int AddLightVisitor(CLevelObj* object, void* user) {
    if ((object->type & 0xFFFFFF00u) == OBJ_LIGHT) {
        auto* light = static_cast<CLightEntity*>(object);
        CVec3 position;
        light->GetWorldPosition(position);
        static_cast<IViewRenderer*>(user)->AddLight(light->GetColor(), light->range, position);
    }
    return 1;
}

void AddLights(IViewRenderer& r) {
    r.SetWorldMatrix(CMat4());
    if (const uint32_t ambient = GetAmbientColor()) r.SetAmbient(ambient);
    if (const uint32_t sun = GetSunColor()) r.SetSun(sun, GetSunAzimuth(), GetSunElevation());
    gLevelState.root->ForEach(AddLightVisitor, &r);
    r.EndLights();
}

// The split of the level into what is drawn normally and what is drawn in
// the selection colour. The arrays live for the whole run, so a redraw
// allocates only when the level grew.
struct HighlightSplit {
    std::vector<CLevelObj*> others;       // the root's children drawn normally
    std::vector<CLevelObj*> highlighted;  // the selection, drawn afterwards
    std::vector<CLevelObj*> members;      // sorted, for the membership test
    DrawAside aside;                      // the selection inside groups, sorted

    // False when nothing is selected.
    bool Build(CGroupObj& root) {
        others.clear();
        highlighted.clear();
        members.clear();
        aside.objects.clear();
        aside.met.clear();
        aside.renderer = nullptr;
        CLevelObj* current = gLevelState.currentObject;
        if (gLevelState.multipleSelection) members = gSelection.members;
        if (!current && members.empty()) return false;
        std::sort(members.begin(), members.end());
        auto selected = [&](CLevelObj* object) {
            return object == current || std::binary_search(members.begin(), members.end(), object);
        };
        for (CLevelObj* child : root.children) (selected(child) ? highlighted : others).push_back(child);
        // A selection inside a group that is the scope: the group is drawn
        // normally and the selected objects over it. (A drag step draws
        // them aside instead, see DrawUnselected.)
        const CBody* rootBody = &root;
        if (current && current != &root && current->parent != rootBody) highlighted.push_back(current);
        for (CLevelObj* member : gSelection.members)
            if (gLevelState.multipleSelection && member != current && member->parent != rootBody)
                highlighted.push_back(member);
        for (CLevelObj* object : highlighted)
            if (object->parent != rootBody) aside.objects.push_back(object);
        std::sort(aside.objects.begin(), aside.objects.end());
        return true;
    }
};

HighlightSplit& Split() {
    static HighlightSplit split;
    return split;
}

void DrawHighlighted(IViewRenderer& r, CLevelObj& object, uint32_t flags) {
    LevelModelState& st = gLevelState;
    auto drawIn = [&](uint32_t mode) {
        st.renderStyle = mode;
        r.SetRenderMode(mode);
        object.DrawWorld(r);
    };
    if (flags & kRenderWireframe) {
        object.DrawWorld(r);
    } else if (IsObjFamily(object.type, OBJ_BLOCK)) {
        drawIn(flags);
        if (flags & kRenderTextured) drawIn((flags & ~(kRenderFlat | kRenderTextured)) | kRenderWireframe);
    } else {
        drawIn((flags & ~(kRenderWireframe | kRenderTextured)) | kRenderFlat);
    }
    st.renderStyle = flags;
    r.SetRenderMode(flags);
}

}  // namespace

void CZIVView::DrawFrame(IViewRenderer& r) {
    LevelModelState& st = gLevelState;
    CGroupObj& root = *st.root;
    const bool selection = Split().Build(root);
    const ViewCamera camera = CameraOf(*this);
    const bool steady = camera == kept_.lastCamera;
    kept_.lastCamera = camera;

    // Only a drag's steps keep and reuse the picture of what they do not
    // move: anything else may have changed any part of the level.
    const bool step = gViews.dragStep > 0 && keepsScenes_ && HasOwnRenderer();
    if (!step) {
        kept_.valid = false;
        if (!r.BeginScene(root.boxMin, root.boxMax)) return;
        if (r.UsesLights()) AddLights(r);
        DrawUnselected(r, selection, false);
        DrawSelection(r, selection);
        return;
    }
    // (A camera on the move, as in an orbit, can neither use a picture nor
    // keep one.)
    SceneKey key;
    if (kept_.valid || steady) key = MakeSceneKey(*this, Split().highlighted);
    if (kept_.valid && kept_.key == key && r.BeginKeptScene(root.boxMin, root.boxMax)) {
        if (!r.UsesLights() && ProbeAside(r) == kept_.asideSight) {
            DrawSelection(r, selection);
            return;
        }
    }
    kept_.valid = false;
    if (!r.BeginScene(root.boxMin, root.boxMax)) return;
    const bool lights = r.UsesLights() != 0;
    if (lights) AddLights(r);
    DrawUnselected(r, selection, true);
    // A camera that moves from frame to frame (and lights, which may move
    // with the selection) would make the picture useless.
    if (steady && !lights && r.KeepScene()) {
        kept_.valid = true;
        kept_.key = std::move(key);
        kept_.asideMet = Split().aside.met;
    }
    DrawSelection(r, selection);
}

bool CZIVView::KeepPictureForDrag() {
    if (gViews.dragStep <= 0 || !keepsScenes_ || !HasOwnRenderer() || kept_.valid || drawing) return false;
    // (A camera that moved since the last frame keeps no picture.)
    if (!(CameraOf(*this) == kept_.lastCamera)) return false;
    const RenderSurface* surface = Surface();
    if (!surface || !surface->pixels || surface->pitch <= 0 || surface->height <= 0) return false;
    // The frame shown is held aside: a press that ends without a step puts
    // it back, as the window paints from the surface.
    const size_t bytes = size_t(surface->pitch) * size_t(surface->height);
    shownFrame_.assign(surface->pixels, surface->pixels + bytes);
    Redraw();
    shownFrameHeld_ = true;
    return true;
}

void CZIVView::DropKeptPicture() {
    kept_.valid = false;
    if (!shownFrameHeld_) return;
    shownFrameHeld_ = false;
    const RenderSurface* surface = Surface();
    if (surface && surface->pixels && surface->pitch > 0 &&
        size_t(surface->pitch) * size_t(surface->height) == shownFrame_.size())
        std::copy(shownFrame_.begin(), shownFrame_.end(), surface->pixels);
}

void CZIVView::DrawUnselected(IViewRenderer& r, bool selection, bool drawAside) {
    LevelModelState& st = gLevelState;
    HighlightSplit& split = Split();
    kept_.asideSight.clear();
    if (!selection) {
        st.root->DrawWorld(r);
        return;
    }
    // The selection inside groups is drawn over its groups afterwards: drawn
    // aside, it leaves the renderer's state as it would and no pixels, so
    // that the picture of the rest does not depend on where it is. Drawn
    // over itself it shows exactly as drawn over the rest alone.
    if (!drawAside || split.aside.objects.empty()) {
        for (CLevelObj* object : split.others) object->DrawWorld(r);
        return;
    }
    AsideRenderer stateOnly(r, true);
    split.aside.renderer = &stateOnly;
    st.drawAside = &split.aside;
    try {
        for (CLevelObj* object : split.others) object->DrawWorld(r);
    } catch (...) {
        st.drawAside = nullptr;
        throw;
    }
    st.drawAside = nullptr;
    split.aside.renderer = nullptr;
    kept_.asideSight = stateOnly.Sight();
}

std::vector<uint8_t> CZIVView::ProbeAside(IViewRenderer& r) {
    AsideRenderer probe(r, false);
    for (CLevelObj* object : kept_.asideMet) object->DrawWorld(probe);
    return probe.Sight();
}

void CZIVView::DrawSelection(IViewRenderer& r, bool selection) {
    LevelModelState& st = gLevelState;
    if (selection) {
        const uint32_t select = ColorRowIndex(kColorSelect);
        st.displayFlags = (st.displayFlags & ~kDisplayDragging) | kDisplayColorOverride;
        st.overrideColor = uint8_t(select);
        st.overrideFill = SelectShades();
        r.SetColor(select);
        r.SetFill(st.overrideFill);
        for (CLevelObj* object : Split().highlighted) DrawHighlighted(r, *object, renderFlags);
    }

    CEditHandles* handles = st.editHandles;
    if (gTreeState.handlesShown && handles && handles->object) {
        // The active view's handles are drawn, and picked, where this frame
        // shows them.
        if (gViews.activeView == this) ProjectEditHandlesWith(r);
        r.SetWorldMatrix(handles->object->worldMatrix);
        const uint32_t select = ColorRowIndex(kColorSelect), dot = ColorRowIndex(kColorDot);
        for (size_t i = 0; i < handles->handles.size(); ++i) {
            const EditHandle& h = handles->handles[i];
            const bool picked = int(i) == handles->picked;
            r.SetColor(picked ? select : dot);
            const int size = picked ? 4 : 3;
            if (gViews.activeView == this) {
                const int32_t screen[2] = {h.screenX, h.screenY};
                r.DrawPointAt(h.position, size, screen);
            } else {
                r.DrawPoint(h.position, size);
            }
        }
    }
    if (gViews.cameraHandlesShown) DrawCameraMarker();
    r.EndScene();
}

void CZIVView::Redraw() {
    LevelModelState& st = gLevelState;
    if (drawing || clientWidth <= 0 || clientHeight <= 0 || !st.root) return;
    // A view without an object (or before its object was attached) shows
    // the frame it has.
    if (!renderer || !initialized_) return;

    IViewRenderer* const r = renderer;
    drawing = 1;
    shownFrameHeld_ = false;
    gViews.drawnView = this;
    const int32_t oldGridX = gridX, oldGridY = gridY;
    const uint32_t savedStyle = st.renderStyle, savedDisplay = st.displayFlags;
    const uint8_t savedOverride = st.overrideColor;
    const uint8_t* const savedFill = st.overrideFill;
    st.renderStyle = renderFlags;
    bool crashed = false;
    try {
        r->SetRenderMode(renderFlags);
        DrawFrame(*r);
        recovering_ = false;
    } catch (...) {
        crashed = true;
        kept_.valid = false;
    }
    st.renderStyle = savedStyle;
    st.displayFlags = savedDisplay;
    st.overrideColor = savedOverride;
    st.overrideFill = savedFill;

    if (crashed) {
        // The object is handed back and, when it is the view's own, deleted.
        // A default object stays: the other views of the kind use it.
        ++crashCount_;
        const bool wasDefault = r == DefaultRenderer();
        DropRenderer();
        renderer = DefaultRenderer();
        const char* name =
            kind == kView3D ? theSettings.render.renderer3DName : theSettings.render.renderer2DName;
        if (gViews.installingRendererName && !wasDefault) name = gViews.installingRendererName;
        MessageBoxId(kStrByxCrash, name);
        if (recovering_) {
            // The default crashed as well, before it drew one frame: the view
            // goes on without a renderer rather than failing at every redraw.
            renderer = nullptr;
        } else {
            recovering_ = true;
            InstallDefaultAfterCrash();
        }
    }

    if (gridX != oldGridX || gridY != oldGridY) {
        if (gridX != 0) {
            char text[kCaptionSize + 48];
            std::snprintf(text, sizeof text, "%s Grid: %dx%d", caption, int(gridX), int(gridY));
            SetFrameCaption(text);
        } else {
            SetFrameCaption(caption);
        }
    }
    gViews.drawnView = nullptr;
    drawing = 0;
}
