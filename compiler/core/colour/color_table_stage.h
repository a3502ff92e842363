#pragma once
// Stage 4 of the compiler ("colors"): the tables an 8-bit renderer needs,
// derived from the level's palette (colormap, mix map, conversion map, fog
// maps), stored as lump 0 of the compiled level; with -log also "color.log".
//
// The stage reports its own errors: a file that cannot be read or written
// records its error (color_error.h), which is printed as
// "\n\nFatal error ->  ..." and fails the stage with exit code -1.
//
// RunColorTableStage (stage_bodies.h) is this stage's body.
#include "compiler/core/colour/color_lump.h"

// Exit code of a stage that stopped on a recorded colour error.
inline constexpr int kColorStageExitCode = -1;

// Builds the tables from the options into tables (the files are read, nothing
// is written). False when a file could not be read; the error is recorded.
bool BuildColorTables(ColorTables* tables, HsxTable* hsl, HsxTable* hsv);

// The whole stage. Returns 0; a recorded error is printed and ends the stage
// by throwing CriticalErrorException with kColorStageExitCode, so the stage
// counts as failed.
int CompileColorTablesStage();
