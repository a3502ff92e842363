/*
 * Wires the document's texture and palette code into the level model's and views' hook tables at
 * start-up and builds the view palette. The two load steps act on the current document and do
 * nothing without one.
 */
#include "editor/document/textures/texture_services.h"

#include "editor/document/textures/level_palette.h"
#include "editor/document/textures/renderer_textures.h"
#include "editor/document/textures/wad_texture_lookup.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/ziv_doc.h"
#include "level/services/editor_services.h"

void InstallTextureServices() {
    InstallTextureModelCallbacks();
    EditorServices.ApplyObjectColors = &ColorLevelObjects;
    ViewDocumentHooks.applyViewColors = &ApplyViewColors;
    ViewDocumentHooks.uploadTextures = &UploadRendererTextures;
    ViewDocumentHooks.releaseTextures = &ReleaseDocumentTextures;
    // With no document open the notification is dropped.
    ViewDocumentHooks.notifyObjects = [](int code) {
        if (CZIVDoc* doc = ZivDocument()) doc->NotifyObjects(code, 0);
    };
    ViewDocumentHooks.selectShades = &SelectShadeIndices;
    RebuildViewPalette();
}

void LoadDocumentWads() {
    if (CZIVDoc* doc = ZivDocument()) doc->LoadWads();
}

void PrepareDocumentTextures() {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    doc->PrepareWadThumbnails();
    UploadRendererTextures(nullptr);
    doc->RestoreBookmarks();
    doc->PurgeMaterials();
}
