#pragma once
// The "Display Entity Shape" switch (CGeneralPrefs::displayEntityShape) in
// force: the level model's display flag follows it, and when it changed
// every entity of the level builds its shape again.

// Nothing without a document.
void ApplyEntityShapeSetting();

// Every entity of the open level updated against its parent's matrix, which
// builds its shape anew; nothing without a document or a level.
void RebuildEntityShapes();
