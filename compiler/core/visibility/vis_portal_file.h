#pragma once
// Reading the portal file that the geometry stage left for the visibility
// stage (its format: portal_file.h). Every portal becomes two one-way
// portals in gVis: the first in the first region's list leading into the
// second region, the second the other way. The first region lies in front
// of the plane of the portal's corners, so the first direction takes that
// plane turned round and the second takes it as it is: either way the plane
// faces into the target.
#include <cstdint>
#include <string>

// Fills gVis from the file (emptied first). levelRegions is the number of
// regions the compiled level holds besides its solid region 0; a file that
// names another count is refused, since its rows would not fit the level.
//
// Critical errors: " \nCan't read interim file %s\n" (cannot be opened),
// "E116" (header, or a region count other than the level's), "E079: Map
// size - too many portals!" (more than 65536), "E118" (a portal's counts),
// "E119" (a corner count outside 3..64), "E11A" (a region number outside the
// file's regions), "E11B" (a corner that is not three finite numbers),
// " \nE11c: Map size - region with too many portals" (a 257th portal of a
// region).
void ReadPortalFile(const std::string& path, int32_t levelRegions);
