#pragma once
// What the views tell the document about their renderer objects, and what
// they need of its colour and texture management. A view calls
// OnViewRendererInstalled when it has set up a new object and
// OnViewRendererRemoved before an object goes. With a document open the
// document starts the object, hands it the view colours and the palette and,
// for a 3-D view, the level's textures; an object that goes gives the
// textures back. The palette, colour and texture code installs the hooks;
// unset hooks do nothing.

#include <cstdint>

class CZIVView;
class IViewRenderer;

struct ViewDocumentHookSet {
    // The view palette, the grid colours and the background colour to the
    // view's renderer.
    void (*applyViewColors)(CZIVView* view) = nullptr;
    // The level's textures to the renderer, or back from it.
    void (*uploadTextures)(IViewRenderer* renderer) = nullptr;
    void (*releaseTextures)(IViewRenderer* renderer) = nullptr;
    // Tells the level objects about the 3-D renderer (1 installed, 8 gone).
    void (*notifyObjects)(int code) = nullptr;
    // The eight palette indices selected objects are shaded with; null for
    // none.
    const uint8_t* (*selectShades)() = nullptr;
};

extern ViewDocumentHookSet ViewDocumentHooks;

// Nothing without a document.
void OnViewRendererInstalled(CZIVView* view, IViewRenderer* renderer);
void OnViewRendererRemoved(CZIVView* view, IViewRenderer* renderer);
// The level's textures back from the renderer.
void ReleaseRendererTextures(IViewRenderer* renderer);
const uint8_t* SelectShades();
