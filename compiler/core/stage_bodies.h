#pragma once
// The bodies of the four compile stages, each run on a stage thread of its own
// (compiler/shell). A body returns normally when its stage is complete and
// stops on an error through CriticalError.
//
// Stages that are not built into the program yet end with a critical error
// that says so (stage_bodies.cpp), so a run never reports success without
// having compiled anything. Each stage's own code replaces its definition
// there.

// Stage 1: brush faces, CSG, BSP tree, hulls, portals and output tables.
void RunGeometryStage();
// Stage 2: portal visibility.
void RunVisibilityStage();
// Stage 3: lightmaps and smooth shading.
void RunLightingStage();
// Stage 4: the palette's colour tables.
void RunColorTableStage();
