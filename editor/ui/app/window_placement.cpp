/*
 * Converts between a top-level widget and the placement record the settings keep.
 * GetWindowPlacement reads the show state and the restored rectangle; SetWindowPlacement puts the
 * rectangle back, then uses ShowWindowAs for the show state.
 */
#include "editor/ui/app/window_placement.h"

#include <QWidget>

bool GetWindowPlacement(const QWidget* window, WindowPlacementRecord& placement) {
    if (!window) return false;
    placement = WindowPlacementRecord();
    placement.length = WindowPlacementRecord::kSize;
    if (!window->isVisible())
        placement.showCmd = kShowHide;
    else if (window->isMinimized())
        placement.showCmd = kShowMinimized;
    else if (window->isMaximized())
        placement.showCmd = kShowMaximized;
    else
        placement.showCmd = kShowNormal;
    // A minimised window that still has the maximised flag is marked to come back maximised.
    if (window->isMinimized() && (window->windowState() & Qt::WindowMaximized))
        placement.flags = kPlacementRestoreToMaximized;
    // No minimised or maximised position of its own.
    placement.minPosition = PointRecord{-1, -1};
    placement.maxPosition = PointRecord{-1, -1};
    // While maximised, minimised or full screen, geometry() is not the restored size, so
    // normalGeometry() is read.
    const QRect normal = window->isMaximized() || window->isMinimized() || window->isFullScreen()
                             ? window->normalGeometry()
                             : window->geometry();
    // Kept as edges: a 100x50 window at (10,20) gives {10,20,110,70}.
    placement.normalPosition = RectRecord{normal.left(), normal.top(), normal.left() + normal.width(),
                                          normal.top() + normal.height()};
    return true;
}

void ShowWindowAs(QWidget* window, uint32_t showCommand) {
    if (!window) return;
    switch (showCommand) {
        case kShowHide:
            window->hide();
            break;
        case kShowMinimized:
        case kShowMinimize:
        case kShowMinNoActive:
            window->showMinimized();
            break;
        case kShowMaximized:
            window->showMaximized();
            break;
        // kShowNormal, kShowRestore and any unknown value give the normal state.
        default:
            window->showNormal();
            break;
    }
}

bool SetWindowPlacement(QWidget* window, const WindowPlacementRecord& placement) {
    if (!window || placement.length != uint32_t(WindowPlacementRecord::kSize)) return false;
    const RectRecord& r = placement.normalPosition;
    if (r.left < r.right && r.top < r.bottom) {
        const QRect normal(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // The window leaves the maximised or minimised state first, so the rectangle is set on the
        // normal window.
        if (window->isMaximized() || window->isMinimized()) window->showNormal();
        window->setGeometry(normal);
    }
    // A hidden window stays hidden; the show state is applied only to a visible one.
    if (window->isVisible()) ShowWindowAs(window, placement.showCmd);
    return true;
}
