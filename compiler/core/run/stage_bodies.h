#pragma once
// The bodies of the four compile stages, each run on a stage thread of its own
// (compiler/shell). A body returns normally when its stage is complete and
// stops on an error through CriticalError (the colour-table stage prints its
// own error and fails the same way). Each stage's own file defines its body.

// Stage 1: brush faces, CSG, BSP tree, hulls, portals and output tables.
void RunGeometryStage();
// Stage 2: portal visibility.
void RunVisibilityStage();
// Stage 3: lightmaps and smooth shading.
void RunLightingStage();
// Stage 4: the palette's colour tables.
void RunColorTableStage();
