#pragma once
// Shared pieces of the geometry tests: a fixture that starts every test from a
// fresh process state (options, warnings, plane table, hull tables, level
// image, log capture), the message of an expected critical error, and blocks
// built by hand from planes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/brushes/hull_expansion.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/source/source_block.h"
#include "tests/compiler/core/log_capture.h"

// The message of the critical error that body raises, or "<none>".
template <typename Body>
std::string CriticalMessageOf(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const CriticalErrorException& error) {
        return error.Message();
    }
    return "<none>";
}

class GeometryTest : public ::testing::Test {
protected:
    GeometryTest() { ResetGeometryState(); }
    ~GeometryTest() override { ResetGeometryState(); }

    static void ResetGeometryState() {
        ClearWorkingPlanes();
        ClearHullTables();
        ResetBrushProgressDots();
        gLevel.Reset();
    }

    // Texture infos 0 (the default entry) and 1 .. n with the given flags.
    static void SetTexinfoFlags(const std::vector<int32_t>& flags) {
        gLevel.textures.texinfos.assign(1, Texinfo());
        gLevel.textures.texinfos[0].value2 = 50;
        for (int32_t f : flags) {
            Texinfo texinfo;
            texinfo.flags = f;
            texinfo.vecs[0][0] = 1.0f;
            texinfo.vecs[1][1] = -1.0f;
            texinfo.texture = static_cast<int32_t>(gLevel.textures.texinfos.size());
            gLevel.textures.texinfos.push_back(texinfo);
        }
    }

    LogCapture capture_;
};

// A plane with exactly these components, its type left unclassified.
inline Plane PlaneOf(float x, float y, float z, float dist) {
    Plane plane;
    plane.normal[0] = x;
    plane.normal[1] = y;
    plane.normal[2] = z;
    plane.dist = dist;
    return plane;
}

// A plane from a (not necessarily unit) normal and a point on it.
inline Plane PlaneThrough(float nx, float ny, float nz, float px, float py, float pz) {
    Plane plane;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    plane.normal[0] = nx / length;
    plane.normal[1] = ny / length;
    plane.normal[2] = nz / length;
    plane.dist = plane.normal[0] * px + plane.normal[1] * py + plane.normal[2] * pz;
    plane.ClassifyType();
    return plane;
}

struct SourceBlockDeleter {
    void operator()(SourceBlock* block) const { FreeSourceBlockList(block); }
};
using BlockPtr = std::unique_ptr<SourceBlock, SourceBlockDeleter>;

// A block whose face list holds the planes in the given order.
inline BlockPtr MakeBlock(int32_t blockNum, const std::vector<Plane>& planes, int32_t texinfo = 1,
                          int32_t flags = 0) {
    BlockPtr block(new SourceBlock());
    block->blockNum = blockNum;
    block->flags = flags;
    BlockFace** tail = &block->faces;
    for (const Plane& plane : planes) {
        BlockFace* face = new BlockFace();
        face->texinfo = texinfo;
        face->blockNum = blockNum;
        face->plane = plane;
        *tail = face;
        tail = &face->next;
    }
    return block;
}

// The outward planes of the box (mins, maxs), in the order +x, -x, +y, -y,
// +z, -z.
inline std::vector<Plane> BoxPlanes(const float mins[3], const float maxs[3]) {
    std::vector<Plane> planes;
    for (int axis = 0; axis < 3; ++axis) {
        float n[3] = {0, 0, 0};
        n[axis] = 1;
        planes.push_back(PlaneThrough(n[0], n[1], n[2], maxs[0], maxs[1], maxs[2]));
        planes.push_back(PlaneThrough(-n[0], -n[1], -n[2], mins[0], mins[1], mins[2]));
    }
    return planes;
}

inline std::vector<Plane> CubePlanes(float lo, float hi) {
    const float mins[3] = {lo, lo, lo}, maxs[3] = {hi, hi, hi};
    return BoxPlanes(mins, maxs);
}

// A wedge: 0 <= x, 0 <= y <= 64, 0 <= z, x + z <= 64 (a prism whose slope
// faces up and along +x).
inline std::vector<Plane> WedgePlanes() {
    return {
        PlaneThrough(-1, 0, 0, 0, 0, 0), PlaneThrough(0, -1, 0, 0, 0, 0), PlaneThrough(0, 0, -1, 0, 0, 0),
        PlaneThrough(0, 1, 0, 0, 64, 0), PlaneThrough(1, 0, 1, 64, 0, 0),
    };
}

inline int CountFaces(const Face* faces) {
    int n = 0;
    for (; faces; faces = faces->next) ++n;
    return n;
}

inline int CountBrushes(const Brush* brushes) {
    int n = 0;
    for (; brushes; brushes = brushes->next) ++n;
    return n;
}

struct BlockListDeleter {
    void operator()(BlockList* list) const { FreeBlockList(list); }
};
using BlockListPtr = std::unique_ptr<BlockList, BlockListDeleter>;

struct BrushDeleter {
    void operator()(Brush* brush) const { FreeBrush(brush); }
};
using BrushPtr = std::unique_ptr<Brush, BrushDeleter>;
