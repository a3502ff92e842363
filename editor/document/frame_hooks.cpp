/*
 * Forwards the core's frame requests to the pointers the frame stored in FrameHooks, checking each
 * pointer at call time, so before a frame exists every call does nothing or returns 0.
 */
#include "editor/document/frame_hooks.h"

#include "level/services/edit_services.h"

FrameHookSet FrameHooks;

void FrameSetStatusPaneText(int paneId, const char* text) {
    // A null text is passed on as an empty string, so the frame's hook never receives null.
    if (FrameHooks.setStatusPaneText) FrameHooks.setStatusPaneText(paneId, text ? text : "");
}

void FrameUpdateToolbarButtons() {
    if (FrameHooks.updateToolbarButtons) FrameHooks.updateToolbarButtons();
}

void FrameCycleToolbarButton(int entry, int post) {
    if (FrameHooks.cycleToolbarButton) FrameHooks.cycleToolbarButton(entry, post);
}

int FramePostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return FrameHooks.postFrameMessage ? FrameHooks.postFrameMessage(message, wParam, lParam) : 0;
}

void FrameRunDefaultLayout() {
    if (FrameHooks.runDefaultLayout) FrameHooks.runDefaultLayout();
}

int FrameOpenViewFrame(int kind) {
    return FrameHooks.openViewFrame ? FrameHooks.openViewFrame(kind) : 0;
}

void FrameCloseViewFrames() {
    if (FrameHooks.closeViewFrames) FrameHooks.closeViewFrames();
}

void InstallFrameServices() {
    // The level model calls this wrapper, so it works before the frame installs its hook.
    EditServices.CycleToolbarButton = &FrameCycleToolbarButton;
}
