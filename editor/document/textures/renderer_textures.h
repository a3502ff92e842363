#pragma once
// The document's textures in the 3-D renderer: every top-level texture of
// the WAD list's sets and of the default set gets a renderer handle when a
// renderer is there, and gives it back before the renderer or the texture
// goes. The bookmark set's copies are never handed over.

class CTexture;
class CZIVDoc;
class IViewRenderer;

// Gives the texture a handle unless it holds one already (so a texture is
// never created twice without a release between). 0 without a renderer or
// pixels; the handle otherwise.
unsigned HandTextureToRenderer(CTexture& texture, IViewRenderer* renderer);
// The handle back to the renderer and set to 0; nothing without either.
void TakeTextureFromRenderer(CTexture& texture, IViewRenderer* renderer);

// Null renderer: the first 3-D view's. Nothing without a document or a
// renderer.
void UploadRendererTextures(IViewRenderer* renderer);
// The reverse for the same textures (named so beside the views' own
// ReleaseRendererTextures, which reaches it through their hook).
void ReleaseDocumentTextures(IViewRenderer* renderer);
