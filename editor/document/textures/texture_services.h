#pragma once
// Start-up: the level model's texture callbacks and object colours, and the
// views' palette, colour and texture hooks, point at the document's texture
// and palette code; the view palette is built with the editor colours.
void InstallTextureServices();

// After a level is loaded, in this order (nothing without a document): the
// WAD list's archives read; then their thumbnails, the 3-D renderer's
// textures, the bookmarks the side file named, and the materials of
// textures no archive holds dropped.
void LoadDocumentWads();
void PrepareDocumentTextures();
