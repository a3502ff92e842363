#pragma once
// Opening the level source with the reader of its format.
#include <memory>
#include <string>

#include "compiler/core/source/lvx_reader.h"

// A reset and loaded reader for the source: format 51 when its version line
// says so, else format 50 (any source without a version line). Any other
// format is the critical error "\nUnrecognized map file format %s !". The
// caller runs ReadAll.
std::unique_ptr<LvxReader> OpenLevelSource(const std::string& path);
