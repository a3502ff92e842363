/*
 * Passes the views' renderer install and removal events to the hook functions installed by the
 * document's colour and texture code, and checks each hook before calling it.
 */
#include "editor/document/view_document_hooks.h"

#include "editor/document/ziv_view.h"
#include "level/services/level_document.h"
#include "level/services/view_state.h"

// Every hook starts null through the member defaults and stays null until installed.
ViewDocumentHookSet ViewDocumentHooks;

void OnViewRendererInstalled(CZIVView* view, IViewRenderer* renderer) {
    if (!theDocument || !view || !renderer) return;
    // Start runs before any hook, so colours and textures reach a started renderer.
    renderer->Start();
    if (ViewDocumentHooks.applyViewColors) ViewDocumentHooks.applyViewColors(view);
    if (view->kind == kView3D) {
        if (ViewDocumentHooks.uploadTextures) ViewDocumentHooks.uploadTextures(renderer);
        if (ViewDocumentHooks.notifyObjects) ViewDocumentHooks.notifyObjects(1);
    }
}

void OnViewRendererRemoved(CZIVView* view, IViewRenderer* renderer) {
    // A 2-D view hands nothing back, because only a 3-D view receives textures on install.
    if (!theDocument || !view || !renderer || view->kind != kView3D) return;
    ReleaseRendererTextures(renderer);
    if (ViewDocumentHooks.notifyObjects) ViewDocumentHooks.notifyObjects(8);
}

void ReleaseRendererTextures(IViewRenderer* renderer) {
    if (renderer && ViewDocumentHooks.releaseTextures) ViewDocumentHooks.releaseTextures(renderer);
}

const uint8_t* SelectShades() {
    return ViewDocumentHooks.selectShades ? ViewDocumentHooks.selectShades() : nullptr;
}
