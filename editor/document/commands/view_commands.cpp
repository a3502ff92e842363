// The View commands: new views, the default layout, render styles, the
// lock switches, centring, view depth, and the keyboard's zoom, pan and
// nudge steps in the active view.

#include <cstdio>

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/settings_records.h"

namespace {

constexpr int kMaxViews = 16;
constexpr int kKind3D = 8;
constexpr int kFirst3DStyle = 84;
constexpr int kLast3DStyle = 90;
constexpr int kFirst2DStyle = 77;
// Nudge messages of the view: begin, step, anything else ends.
constexpr unsigned kNudgeBegin = 0x201;
constexpr unsigned kNudgeStep = 0x200;
constexpr unsigned kNudgeEnd = 0x202;

int CountViews() {
    int count = 0;
    for (int next = 0; next >= 0;)
        if (GetView(next, &next)) ++count;
    return count;
}

// Zoom and pan steps of commands 124 to 129 by their parameter.
InputPoint StepOf(intptr_t parameter) {
    switch (parameter) {
        case 1:
            return {0, -16};
        case 2:
            return {0, 16};
        case 3:
            return {0, -8};
        case 4:
            return {0, 8};
        case 5:
            return {-8, 0};
        case 6:
            return {8, 0};
        default:
            return {0, 0};
    }
}

void ChangeActiveViewDepth(const EditorCommand* command, float change) {
    CZIVView* view = gViews.activeView;
    if (!theDocument || !view || !view->renderer) return;
    const float depth = view->renderer->ChangeViewDepth(change);
    PostViewUpdate(view);
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s: %.1f", view->caption, LoadResString(command->nameId),
                  double(depth));
    FrameSetStatusPaneText(kStrPanePosition, text);
}

}  // namespace

// --- New views and the layout.

void ExecAddView(EditorCommand* command, int, int) {
    if (!theDocument) return;
    int kind = int(command->parameter);
    if (kind != 1 && kind != 2 && kind != 4 && kind != kKind3D) kind = 1;
    if (kind == kKind3D && CountViews3D() > 0) return;
    CViewStatePrefs& views = gSettings.viewState;
    const int slot = views.FindSlot(kind);
    if (slot < 0) return;
    views.pendingSlot = slot;
    FrameOpenViewFrame(kind);
}

int QueryAddView(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CountViews() < kMaxViews);
}

void ExecDefaultLayout(EditorCommand*, int, int) {
    if (theDocument) FrameRunDefaultLayout();
}

// --- Render styles.

void ExecRenderStyle2D(EditorCommand* command, int, int) {
    if (!theDocument) return;
    SetRenderStyle(theSettings.render, false, command->index - kFirst2DStyle);
    ApplyRenderSettings2D();
}

void ExecRenderStyle3D(EditorCommand* command, int, int) {
    if (!theDocument) return;
    SetRenderStyle(theSettings.render, true, command->index - kFirst3DStyle);
    ClearCommandFlags(kFirst3DStyle, kLast3DStyle);
    command->checked = 1;
    ApplyRenderSettings3D();
}

void ExecToggle2D(EditorCommand*, int, int) {
    if (!theDocument) return;
    theSettings.render.toggle2D = !theSettings.render.toggle2D;
    ApplyRenderSettings2D();
}

void ExecToggle3D(EditorCommand*, int, int) {
    if (!theDocument) return;
    theSettings.render.toggle3D = !theSettings.render.toggle3D;
    ApplyRenderSettings3D();
}

// --- Switches and centring.

void ExecGoToCenter(EditorCommand*, int, int) {
    if (!theDocument) return;
    CenterViewsOnOrigin(0);
    RedrawAllViews();
}

void ExecLockViews(EditorCommand* command, int, int) {
    if (!theDocument) return;
    command->checked = ToggleLockViews();
    RedrawAllViews();
}

void ExecLock3DView(EditorCommand* command, int, int) {
    if (!theDocument) return;
    command->checked = ToggleLock3DView();
    RedrawAllViews();
}

// --- View depth: press and auto-repeat change it, the release does not.

void ExecDecViewDepth(EditorCommand* command, int press, int count) {
    if (press) ChangeActiveViewDepth(command, -float(count + 5));
}

void ExecIncViewDepth(EditorCommand* command, int press, int count) {
    if (press) ChangeActiveViewDepth(command, float(count + 5));
}

// --- Keyboard steps in the active view: press, repeat and release alike.

void ExecViewZoom(EditorCommand* command, int, int) {
    CZIVView* view = gViews.activeView;
    if (!theDocument || !view) return;
    const InputPoint step = StepOf(command->parameter);
    if (view->kind == kKind3D)
        view->Walk(step, InputPoint{});
    else
        view->Zoom(step, InputPoint{});
}

void ExecViewMoveEye(EditorCommand* command, int, int) {
    CZIVView* view = gViews.activeView;
    if (!theDocument || !view) return;
    view->Pan(StepOf(command->parameter), InputPoint{}, 1);
}

// The keyboard nudge: a press ends a nudge still running and begins one,
// each auto-repeat steps, the release ends it.
void ExecNudge(EditorCommand* command, int press, int count) {
    CZIVView* view = gViews.activeView;
    if (!theDocument || !view) return;
    const int direction = int(command->parameter);
    if (!press) {
        view->KeyNudge(kNudgeEnd, direction);
        return;
    }
    if (count == 0) {
        view->KeyNudge(kNudgeEnd, direction);
        view->KeyNudge(kNudgeBegin, direction);
    }
    view->KeyNudge(kNudgeStep, direction);
}

// --- Renderer properties: 0 the active view's, 1 the first 2-D view's, 2
// the 3-D view's renderer. The parameter goes back to 0 either way.

namespace {

IViewRenderer* ChosenRenderer(intptr_t which) {
    if (which == 1) {
        CZIVView* view = FindView2D();
        return view ? view->renderer : nullptr;
    }
    if (which == 2) return GetRenderer3D();
    return gViews.activeView ? gViews.activeView->renderer : nullptr;
}

}  // namespace

void ExecRendererProperties(EditorCommand* command, int, int) {
    IViewRenderer* renderer = ChosenRenderer(command->parameter);
    command->parameter = 0;
    if (theDocument && renderer) renderer->Properties(0);
}

int QueryRendererProperties(EditorCommand* command) {
    IViewRenderer* renderer = ChosenRenderer(command->parameter);
    command->parameter = 0;
    return SetCommandEnabled(command, renderer && renderer->Properties(1) == 1);
}
