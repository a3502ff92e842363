/*
 * Gives textures to a view renderer as handles and takes them back. Each CTexture keeps its
 * rendererHandle, and a nonzero handle is what makes the texture count as uploaded. The two
 * per-texture functions keep that field and the renderer in step, and ForEachRendererTexture lets
 * the bulk upload and release walk the same textures.
 */
#include "editor/document/textures/renderer_textures.h"

#include <memory>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "level/objects/view_renderer.h"

unsigned HandTextureToRenderer(CTexture& texture, IViewRenderer* renderer) {
    // An existing handle is returned unchanged, so repeated uploads cost nothing.
    if (texture.rendererHandle || !renderer) return texture.rendererHandle;
    int width = 0, height = 0, bits = 0;
    uint8_t* pixels = texture.GetPixels(&width, &height, &bits);
    uint32_t handle = 0;
    if (pixels) {
        try {
            renderer->CreateTexture(&handle, pixels, 0, width, height, bits);
        } catch (...) {
            // A plug-in that throws gives no handle; the texture stays flat.
            handle = 0;
        }
        // The pixels are released after the attempt whether or not the renderer accepted them.
        texture.ReleasePixels(pixels);
    }
    texture.rendererHandle = handle;
    return handle;
}

void TakeTextureFromRenderer(CTexture& texture, IViewRenderer* renderer) {
    uint32_t handle = texture.rendererHandle;
    // The field is cleared before the release is attempted, so a throwing release still leaves the
    // texture without a handle.
    texture.rendererHandle = 0;
    if (!handle || !renderer) return;
    try {
        renderer->ReleaseTexture(&handle);
    } catch (...) {
    }
}

namespace {

template <typename Visit>
void ForEachRendererTexture(CZIVDoc& doc, Visit visit) {
    // WAD entries without a texture set are skipped, and only textures directly in each set are
    // visited.
    for (const std::unique_ptr<CWadEntry>& entry : doc.wads)
        if (CBrowserTextureSet* set = entry->GetTextureSet())
            for (CTexture* texture : set->textures) visit(*texture);
    if (doc.defaultSet)
        for (CTexture* texture : doc.defaultSet->textures) visit(*texture);
}

}  // namespace

void UploadRendererTextures(IViewRenderer* renderer) {
    CZIVDoc* doc = ZivDocument();
    // A null renderer falls back to the first 3-D view's renderer, if there is one.
    if (!renderer) renderer = GetRenderer3D();
    if (!doc || !renderer) return;
    ForEachRendererTexture(*doc, [renderer](CTexture& texture) { HandTextureToRenderer(texture, renderer); });
}

void ReleaseDocumentTextures(IViewRenderer* renderer) {
    CZIVDoc* doc = ZivDocument();
    if (!renderer) renderer = GetRenderer3D();
    if (!doc || !renderer) return;
    ForEachRendererTexture(*doc,
                           [renderer](CTexture& texture) { TakeTextureFromRenderer(texture, renderer); });
}
