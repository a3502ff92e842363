#pragma once
// Stage 2 of the compiler ("portals"): the visibility rows of the regions,
// from the portal file that the geometry stage left beside the compiled
// level. The compiled level is read, its visibility lump and the regions'
// row offsets are filled, and it is written again; a level compiled with a
// -zoomlevel other than 1 is scaled back to its true size on the way.
//
// -noportals or -preview alone make the rows the flood's quick answer
// (-fast, with -level 2 for the rest of the run); both together leave the
// rows out and only scale the level back.
//
// RunVisibilityStage (stage_bodies.h) is this stage's body.

// The stage. Returns 0. A compiled level that is missing (or no output path)
// or holds no level is the critical error "\nCouldn´t read LVC file %s\n".
int CompileVisibilityStage();

// When the stage last ended (CurrentSeconds), 0 before.
double VisibilityStageEndTime();
