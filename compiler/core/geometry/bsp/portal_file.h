#pragma once
// The portal file: the portals of the final visible tree, as text, for the
// visibility stage. Its leaves are numbered as regions here, in the same tree
// order in which the tree output numbers its regions.
//
//   PORT
//   <regions>
//   <portals>
//   <corners> <region> <region> (x y z ) (x y z ) ...
//
// Lines end with CR-LF. A coordinate within 0.001 of a whole number is
// written as that integer, any other with six decimals.
#include <cstdint>
#include <string>

#include "compiler/core/geometry/bsp/bsp_node.h"

// The portal file of the compile: the output path with its extension replaced
// by ".$$p".
std::string PortalFilePath(const std::string& outputPath);

struct PortalRegionCounts {
    int32_t regions = 0;
    int32_t portals = 0;
};

// Numbers the tree in tree order: inner nodes get regionNum -99, solid leaves
// (contents with bits 0x11 cleared are -128) -1, every other leaf the next
// number from 0. Counts the numbered leaves and, for each, the portals that
// have it as nodes[0] and equal contents words on both sides.
PortalRegionCounts NumberPortalRegions(BspNode* root);

// A coordinate as the file writes it: "%i " of its rounded value when it is
// within 0.001 of that, else "%f ".
std::string FormatPortalCoordinate(float coordinate);

// The whole file text of a numbered tree.
std::string PortalFileText(const BspNode* root, const PortalRegionCounts& counts);

// Numbers the tree and writes its portal file to the path (replacing a file
// there only once the new one is complete). A file that cannot be written is
// the critical error "E078".
void WritePortalFile(BspNode* root, const std::string& path);

// Whether the file writes the winding of a portal between two leaves of a
// finished tree (the tree may drop every other winding: KeepWinding of
// portals.h).
bool PortalFileWritesWinding(const Portal& p);
