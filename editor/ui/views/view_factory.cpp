/*
 * Maps a view kind to its class, creates it and returns it; for an unknown kind it returns null
 * without allocating anything.
 */
#include "editor/ui/views/view_factory.h"

#include "editor/ui/views/view_2d.h"
#include "editor/ui/views/view_3d.h"
#include "level/services/view_state.h"

CZIVViewWidget* CreateZivView(int32_t kind, QWidget* parent) {
    CZIVViewWidget* view = nullptr;
    switch (kind) {
        case kViewTop:
            view = new CZIVView_Top(parent);
            break;
        case kViewSide:
            view = new CZIVView_Side(parent);
            break;
        case kViewFront:
            view = new CZIVView_Front(parent);
            break;
        case kView3D:
            view = new CZIVView_3d(parent);
            break;
        default:
            return nullptr;
    }
    // Create is called on every view built here before it is returned.
    view->Create();
    return view;
}
