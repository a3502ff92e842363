#pragma once
// Checks that a compiled level written by the geometry stage holds together:
// every lump the stage writes is there, the level record's counts match the
// tables, every index points into its table, the regions own consecutive
// ranges of the mark-surface list, and the texture lump's offsets walk its
// data in order. Shared by the geometry-stage tests and the tests that
// compile generated levels and the sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/lvc/lvc_format.h"

namespace lvc_check {

// The compiled level at path read into a level image of its own (the
// process-wide one is not touched).
inline std::unique_ptr<LevelImage> ReadLevel(const std::string& path, LvcHeader* header = nullptr) {
    auto level = std::make_unique<LevelImage>();
    LvcFile file(path.c_str(), *level);
    EXPECT_TRUE(file.Open());
    EXPECT_TRUE(file.ReadAll());
    if (header) *header = file.Header();
    file.Close();
    return level;
}

// The lumps the geometry stage fills, and the ones it leaves to the later
// stages.
inline const std::vector<int>& StageOneLumps() {
    static const std::vector<int> lumps = {kLumpLevelRecord, kLumpVertices, kLumpEdges,     kLumpSurfaceEdges,
                                           kLumpPlanes,      kLumpSurfaces, kLumpTexinfo,   kLumpTextures,
                                           kLumpRegions,     kLumpNodes,    kLumpClipNodes, kLumpMarkSurfaces,
                                           kLumpObjects};
    return lumps;
}
inline const std::vector<int>& LaterStageLumps() {
    static const std::vector<int> lumps = {kLumpColorTables, kLumpVisibility, kLumpOldLightmaps,
                                           kLumpLightmapPages};
    return lumps;
}

inline bool ValidIndex(int64_t index, size_t size) {
    return index >= 0 && static_cast<uint64_t>(index) < size;
}

// The texture lump: count, offsets that are -1 or walk the data in table
// order from just after the offsets, and data that ends with the lump.
// Returns the count.
inline int32_t ExpectTextureLumpConsistent(const std::vector<uint8_t>& lump) {
    EXPECT_GE(lump.size(), 4u);
    if (lump.size() < 4) return 0;
    const int32_t count = LoadI32(lump.data());
    EXPECT_GE(count, 0);
    EXPECT_LE(4 + 4 * static_cast<int64_t>(count), static_cast<int64_t>(lump.size()));
    if (count < 0 || 4 + 4 * static_cast<size_t>(count) > lump.size()) return 0;
    int64_t previous = -1;
    const int64_t dataStart = 4 + 4 * static_cast<int64_t>(count);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t offset = LoadI32(lump.data() + 4 + 4 * k);
        if (offset == -1) continue;
        EXPECT_GE(offset, dataStart) << "texture " << k;
        EXPECT_LT(offset, static_cast<int64_t>(lump.size())) << "texture " << k;
        if (previous < 0) {
            EXPECT_EQ(offset, dataStart) << "the first texture's data starts after the offsets";
        } else {
            EXPECT_GT(offset, previous) << "texture " << k << " follows the one before it";
        }
        previous = offset;
    }
    if (previous < 0) {
        EXPECT_EQ(static_cast<int64_t>(lump.size()), dataStart) << "no data without textures";
    }
    return count;
}

// Every check on the level image of a compiled level of one model (the level
// entity) after the geometry stage.
inline void ExpectLevelConsistent(const LevelImage& level) {
    const GeometryComponent& geometry = level.geometry;
    const BspComponent& bsp = level.bsp;
    const LevelRecord& record = geometry.level;

    // Region 0 is the shared solid region; the others are the tree's leaves.
    ASSERT_FALSE(bsp.regions.empty());
    EXPECT_EQ(bsp.regions[0].contents, -128);
    EXPECT_EQ(bsp.regions[0].numMarkSurfaces, 0);
    EXPECT_EQ(record.numRegions, static_cast<int32_t>(bsp.regions.size()) - 1);
    EXPECT_GT(record.numRegions, 0);

    // Mark surfaces: each region owns the range right after the one before.
    int64_t nextMark = 0;
    for (size_t r = 1; r < bsp.regions.size(); ++r) {
        const RegionRecord& region = bsp.regions[r];
        SCOPED_TRACE("region " + std::to_string(r));
        EXPECT_LT(region.contents, 0);
        EXPECT_EQ(region.visOffset, -1);
        EXPECT_EQ(region.firstMarkSurface, nextMark);
        EXPECT_GE(region.numMarkSurfaces, 0);
        nextMark = static_cast<int64_t>(region.firstMarkSurface) + region.numMarkSurfaces;
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(region.mins[axis], region.maxs[axis]);
    }
    EXPECT_EQ(nextMark, static_cast<int64_t>(bsp.markSurfaces.size()));
    for (int32_t mark : bsp.markSurfaces) EXPECT_TRUE(ValidIndex(mark, geometry.surfaces.size())) << mark;

    // Nodes: planes, surface ranges, children; every region below the root
    // is reached exactly once.
    EXPECT_TRUE(ValidIndex(record.headNode[0], bsp.nodes.size()));
    std::vector<int> regionUses(bsp.regions.size(), 0);
    for (size_t n = 0; n < bsp.nodes.size(); ++n) {
        const NodeRecord& node = bsp.nodes[n];
        SCOPED_TRACE("node " + std::to_string(n));
        EXPECT_TRUE(ValidIndex(node.planeNum, geometry.planes.size()));
        EXPECT_GE(node.firstSurface, 0);
        EXPECT_LE(static_cast<int64_t>(node.firstSurface) + node.numSurfaces,
                  static_cast<int64_t>(geometry.surfaces.size()));
        for (int32_t child : node.children) {
            if (child >= 0) {
                EXPECT_TRUE(ValidIndex(child, bsp.nodes.size())) << child;
                EXPECT_GT(child, static_cast<int32_t>(n)) << "children follow their parent";
            } else {
                const int32_t region = -(child + 1);
                EXPECT_TRUE(ValidIndex(region, bsp.regions.size())) << child;
                if (region > 0 && ValidIndex(region, regionUses.size())) ++regionUses[region];
            }
        }
    }
    for (size_t r = 1; r < regionUses.size(); ++r) EXPECT_EQ(regionUses[r], 1) << "region " << r;

    // The level's surfaces are the whole table (one model).
    EXPECT_EQ(record.firstSurface, 0);
    EXPECT_EQ(record.numSurfaces, static_cast<int32_t>(geometry.surfaces.size()));
    EXPECT_FALSE(geometry.surfaces.empty());
    for (int axis = 0; axis < 3; ++axis) EXPECT_LT(record.mins[axis], record.maxs[axis]);

    // Surfaces, edges and vertices.
    ASSERT_FALSE(geometry.edges.empty());
    EXPECT_EQ(geometry.edges[0], EdgeRecord{}) << "edge 0 is the dummy";
    for (size_t s = 0; s < geometry.surfaces.size(); ++s) {
        const SurfaceRecord& surface = geometry.surfaces[s];
        SCOPED_TRACE("surface " + std::to_string(s));
        EXPECT_TRUE(ValidIndex(surface.texinfo, level.textures.texinfos.size()));
        EXPECT_TRUE(ValidIndex(surface.planeNum, geometry.planes.size()));
        EXPECT_GE(surface.numEdges, 3);
        EXPECT_GE(surface.firstEdge, 0);
        EXPECT_LE(static_cast<int64_t>(surface.firstEdge) + surface.numEdges,
                  static_cast<int64_t>(geometry.surfaceEdges.size()));
        EXPECT_EQ(surface.lightmapOffset, -1);
    }
    for (int32_t e : geometry.surfaceEdges) {
        EXPECT_NE(e, 0);
        EXPECT_TRUE(ValidIndex(e < 0 ? -static_cast<int64_t>(e) : e, geometry.edges.size())) << e;
    }
    for (const EdgeRecord& edge : geometry.edges)
        for (int32_t v : edge.v) EXPECT_TRUE(ValidIndex(v, geometry.vertices.size())) << v;

    // Clip nodes: the two collision hulls' trees merged into one table.
    for (int hull = 1; hull <= 2; ++hull)
        EXPECT_TRUE(ValidIndex(record.headNode[hull], bsp.clipNodes.size()));
    for (const ClipNodeRecord& node : bsp.clipNodes) {
        EXPECT_TRUE(ValidIndex(node.planeNum, geometry.planes.size()));
        for (int32_t child : node.children) {
            if (child >= 0) {
                EXPECT_TRUE(ValidIndex(child, bsp.clipNodes.size())) << child;
            } else {
                EXPECT_TRUE((child & ~0x17) == -256 || (child & ~0x17) == -128) << "contents " << child;
            }
        }
    }

    // Texture infos point into the texture lump.
    const int32_t textures = ExpectTextureLumpConsistent(level.textures.textureLump);
    for (const Texinfo& texinfo : level.textures.texinfos) EXPECT_TRUE(ValidIndex(texinfo.texture, textures));

    // The objects: at least the sun record.
    EXPECT_GE(level.objects.lumpLength, 8);
}

// The file at path: the stage-1 lumps present, the later stages' lumps
// empty, and the level consistent.
inline void ExpectCompiledLevelConsistent(const std::string& path) {
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    LvcHeader header;
    std::unique_ptr<LevelImage> level = ReadLevel(path, &header);
    for (int lump : StageOneLumps()) EXPECT_GT(header.length[lump], 0u) << "lump " << lump;
    for (int lump : LaterStageLumps()) EXPECT_EQ(header.length[lump], 0u) << "lump " << lump;
    ExpectLevelConsistent(*level);
}

}  // namespace lvc_check
