#pragma once
// What all views share: the active view, the view being drawn, the two
// default renderer objects, the centres of the 2-D views by number, the 3-D
// camera as last committed (the 2-D views draw it as a marker), and the
// re-entrancy flags of the private messages and of the renderer's notify
// callback. User-interface thread only.

#include <cstdint>

#include "level/math/vec.h"

class CZIVView;
class IViewRenderer;

struct ViewGlobals {
    static constexpr int kLinkedPointCount = 17;  // indexed by view number (1..16)

    CZIVView* activeView = nullptr;  // last activated; null when it deactivates or goes
    CZIVView* drawnView = nullptr;   // whose Redraw runs
    IViewRenderer* defaultRenderer2D = nullptr;
    IViewRenderer* defaultRenderer3D = nullptr;
    // World point at the centre of the 2-D views of each number: the top
    // view keeps its z, the side view its x, the front view its y.
    CVec3 linkedPoints[kLinkedPointCount];
    CVec3 cameraEye;
    CVec3 cameraTarget;
    CVec3 cameraUp;
    int cameraHandlesShown = 0;
    int messageBusy = 0;
    int notifyBusy = 0;
    // While a new plug-in's object is handed to the views, the name that a
    // crash message gives (else the settings name of the kind's plug-in).
    const char* installingRendererName = nullptr;
    // Screen axes the tools may move along ("Restrict XYZ").
    int axisHorizontal = 1;
    int axisVertical = 1;
    // Set while a view hands a mouse move of a drag to the tool mode: the
    // step changes the selection (or a camera) and nothing else, so the
    // views may draw it over the picture of the rest that the previous step
    // kept.
    int dragStep = 0;
};

extern ViewGlobals gViews;

// The linked point of a view number; numbers outside 1..16 share entry 0.
CVec3& LinkedPoint(int number);

// When a document is constructed: the views' mouse state, the active view,
// the linked points, the camera record and the capture state. The default
// renderers and the axis restriction stay.
void ResetViewGlobals();

// The callback every default renderer gets: code 3 (data: grid spacing x, y)
// while a view is drawn stores the spacing in that view; code 1 redraws the
// active view, code 2 all views. 0 without an active view.
int RendererNotify(int code, const int32_t* data);

// "Restrict XYZ": stores the screen flags, frees X, Y and Z, and lets the
// active view lock its depth axis; the view's answer (1 without one).
int SetViewAxisRestriction(int horizontal, int vertical);

// The linked point of the active view's number (of the first 2-D view's when
// the 3-D view is active); 0 and (0, 0, 0) without a view.
int GetActiveViewCursor(CVec3& out);
