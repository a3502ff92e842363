#pragma once
// Shared pieces of the lighting tests: a fixture that starts from a fresh
// process state (level image, options, warnings, the lighting's own state),
// and builders that put surfaces, planes and tree nodes into the level image
// by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lighting/lighting_stage.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/common/plane.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace lighting_test {

using Corner = std::array<float, 3>;

class LightingTest : public GeometryTest {
protected:
    LightingTest() {
        ResetLightingStage();
        RegionRecord solid;  // region 0, the shared solid region
        solid.contents = -128;
        gLevel.bsp.regions.push_back(solid);
    }
    ~LightingTest() override { ResetLightingStage(); }

    // A plane record (type by exact comparison, as the output planes carry
    // it); returns its index.
    static int32_t AddPlane(float nx, float ny, float nz, float dist) {
        Plane plane = PlaneOf(nx, ny, nz, dist);
        plane.type = PlaneTypeOf(plane);
        gLevel.geometry.planes.push_back(plane);
        return static_cast<int32_t>(gLevel.geometry.planes.size() - 1);
    }

    // A texinfo with these axes and flags; returns its index. The first call
    // also leaves the default entry at index 0.
    static int16_t AddTexinfo(int32_t flags, const float s[4] = nullptr, const float t[4] = nullptr) {
        std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
        if (texinfos.empty()) {
            Texinfo fallback;
            fallback.vecs[0][0] = 1.0f;
            fallback.vecs[1][1] = -1.0f;
            fallback.value2 = 50;
            texinfos.push_back(fallback);
        }
        Texinfo texinfo;
        const float sDefault[4] = {1, 0, 0, 0};
        const float tDefault[4] = {0, -1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            texinfo.vecs[0][i] = (s ? s : sDefault)[i];
            texinfo.vecs[1][i] = (t ? t : tDefault)[i];
        }
        texinfo.flags = flags;
        texinfos.push_back(texinfo);
        return static_cast<int16_t>(texinfos.size() - 1);
    }

    // A surface through the corners in order (each corner a new vertex, each
    // side a new edge) on the plane, facing along it (side 0) or against it
    // (side 1); returns its index. The compiler's surfaces run clockwise as
    // their front sees them.
    static int32_t AddSurface(const std::vector<Corner>& corners, int32_t plane, int16_t texinfo,
                              int16_t side = 0) {
        GeometryComponent& geometry = gLevel.geometry;
        if (geometry.edges.empty()) geometry.edges.push_back(EdgeRecord{});  // the dummy edge 0
        const int32_t firstVertex = static_cast<int32_t>(geometry.vertices.size());
        for (const Corner& c : corners) geometry.vertices.push_back(VertexRecord{{c[0], c[1], c[2]}});
        SurfaceRecord surface;
        surface.side = side;
        surface.firstEdge = static_cast<int32_t>(geometry.surfaceEdges.size());
        surface.numEdges = static_cast<int16_t>(corners.size());
        surface.texinfo = texinfo;
        surface.planeNum = plane;
        surface.lightmapOffset = -1;
        const int32_t n = static_cast<int32_t>(corners.size());
        for (int32_t i = 0; i < n; ++i) {
            geometry.edges.push_back(EdgeRecord{{firstVertex + i, firstVertex + (i + 1) % n}});
            geometry.surfaceEdges.push_back(static_cast<int32_t>(geometry.edges.size() - 1));
        }
        geometry.surfaces.push_back(surface);
        return static_cast<int32_t>(geometry.surfaces.size() - 1);
    }

    // A region with these contents and mark surfaces; returns the child
    // value that leads to it.
    static int32_t AddRegion(int32_t contents, const std::vector<int32_t>& marks = {}) {
        BspComponent& bsp = gLevel.bsp;
        RegionRecord region;
        region.contents = contents;
        region.firstMarkSurface = static_cast<int32_t>(bsp.markSurfaces.size());
        region.numMarkSurfaces = static_cast<int32_t>(marks.size());
        bsp.markSurfaces.insert(bsp.markSurfaces.end(), marks.begin(), marks.end());
        bsp.regions.push_back(region);
        return -static_cast<int32_t>(bsp.regions.size());
    }

    // A node record on the plane with the two children.
    static int32_t AddNode(int32_t plane, int32_t front, int32_t back, int32_t firstSurface = 0,
                           int32_t numSurfaces = 0) {
        NodeRecord node;
        node.planeNum = plane;
        node.children[0] = front;
        node.children[1] = back;
        node.firstSurface = firstSurface;
        node.numSurfaces = numSurfaces;
        gLevel.bsp.nodes.push_back(node);
        return static_cast<int32_t>(gLevel.bsp.nodes.size() - 1);
    }
};

}  // namespace lighting_test
