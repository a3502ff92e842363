#pragma once

#include "level/files/level_reader.h"

class CBlockObj;

// The block of a reader item: properties, faces (a face read as three points
// keeps them), vertices, then the finished geometry. Null when a face or vertex
// cannot be read or the geometry does not close; nothing is left allocated.
CBlockObj* BlockFromReaderItem(CLevelReader& reader, const ReaderItem& item);
