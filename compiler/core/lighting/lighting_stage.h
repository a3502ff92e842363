#pragma once
// Stage 3 of the compiler ("shadows"): the compiled level written by the
// earlier stages is read again, every surface that has a lightmap is lit by
// the level's point lights and the sun, and the level is written back with
// its old lightmaps (lump 8), its lightmap pages (lump 16), the lightmap
// fields of its surfaces and its objects (whose sun record now tells whether
// the level has pages). The portal file is deleted afterwards unless
// -keepportal.
//
// RunLightingStage (stage_bodies.h) is this stage's body.
#include <cstdint>

// The stage. Idle with -entsonly or -texsonly (without -lightsonly); with
// -lightsonly the objects of the existing compiled level are first replaced
// from the level source. A compiled level that is missing or holds no level
// is the critical error "\nCouldn´t read LVC file %s\n", one without nodes
// "Invalid LVC file- no nodes found.", tables whose indices do not fit
// " \nInvalid LVC file format". Returns 0.
int CompileLightingStage();

// The lighting parameters from the options and the grid of the active lights,
// then LightmapWorker; sets lump 8's length. Pages and old lightmaps of an earlier
// lighting of the level are dropped first. A level without a sun record
// (nothing can announce its pages) gets old lightmaps only, with
// " \nWARNING W150: No sun in the level - its lightmaps are kept without
// colour!\n".
void GenerateLightmaps();

// Lights every surface (progress total: the surfaces): the light sums on the
// workers -threads asks for, each surface's lightmaps stored at its turn in
// surface order, so that lightmap space, page blocks, the log and warnings are
// as one worker would leave them. A level where a surface whose lightmap does
// not fit changes what smooth surfaces lit after it read is lit on one worker.
void LightmapWorker();

// Lights surface i: its old lightmap at spacing 16, then (unless there are no
// pages to be had) its page block at spacing 16, or 8 when a light asking for
// fine sampling reached it.
// Surfaces whose texinfo has no lightmap are left as they are.
void LightFaceByIndex(int32_t surface);

// Checks that every surface's plane, texinfo and edges, every surface edge
// and every edge's vertices lie within their tables; " \nInvalid LVC file
// format" otherwise.
void ValidateLightingInput();

// Everything the lighting keeps for a run back to the state of program start
// (tests and programs that compile more than once).
void ResetLightingStage();
