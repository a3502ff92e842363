#pragma once
// Stage 1 of the compiler ("nexus"): the level source becomes the geometry of
// the compiled level. The source is read (several times when the automatic
// zoom search or the detail check ask for it), the two collision hulls and
// the visible hull are built, and the first compiled level is written with
// its objects and textures. Three shortened modes work on an existing
// compiled level instead: -entsonly rewrites its objects, -texsonly its
// textures, and -lightsonly leaves it to the lighting stage.
//
// RunGeometryStage (stage_bodies.h) is this stage's body.
#include <string>

// The stage: hull boxes, the compile, then the entity table emptied. Returns 0.
int CompileGeometryStage();

// The steps of the stage by the options (see the file's comment).
void CompileLevel();

// Reads the level source once: every entity, with its blocks unless
// skipBlocks is set.
void ParseSource(bool skipBlocks);

// Empties the level image and deletes the compiled level and the interim
// files of the compile (".$$p", ".$$v", ".$$e" beside it).
void ResetOutput();

// The path of an interim file: the output path with its extension replaced.
std::string InterimPath(const std::string& extension);

// Rewrites the object lump of the existing compiled level from the entity
// table ("\nUpdating %d objects...\n"). A compiled level that is missing or
// cannot be read is the critical error "\nCouldn´t read LVC file %s\n".
void UpdateObjects();

// Puts everything that lasts for a run of the geometry stage back to its state
// at program start: the level image, the working planes, the hull tables and
// boxes, the saved hulls, the entity table, the detail lists, the warnings.
// The options are not touched. For programs that compile more than once in a
// process (tests and benchmarks).
void ResetGeometryRun();
