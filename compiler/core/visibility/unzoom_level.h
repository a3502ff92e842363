#pragma once
// A level compiled enlarged (-zoomlevel) is scaled back to its true size by
// the visibility stage, once nothing else needs the finer grid: plane
// distances, vertices, the node and region boxes, and the level record's
// bounds and hull boxes are multiplied by 1 / zoom.
#include <cstdint>

// Scales the process-wide level image by 1 / the -zoomlevel value. The
// packed box values of nodes and regions are unpacked, scaled and packed
// again, so that a box beyond +-29000 units shrinks to the packed form of
// its true size.
void UnzoomLevel();

// A stored box value scaled by f: the coordinate it stands for times f,
// packed again.
int16_t ScalePackedCoordinate(int16_t value, float f);
