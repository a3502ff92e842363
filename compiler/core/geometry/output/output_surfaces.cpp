/*
 * Emits one tree's faces as surfaces in two passes. EmitSurfaces first starts a new edge model and
 * gives each face of every inner node its signed edges. It then walks the tree again, appending
 * one surface per face and recording each node's surface range. The edges pass comes first because
 * AppendFaceSurface copies face->edges and relies on EmitEdges having rejected oversized faces.
 * The progress total is the node count from the last RemapPlanes.
 */
#include "compiler/core/geometry/output/output_surfaces.h"

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/log.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/geometry/output/output_tables.h"
#include "compiler/core/geometry/output/output_vertices_edges.h"
#include "compiler/core/run/progress.h"

namespace {

void EmitNodeEdges(BspNode* node) {
    for (;;) {
        // Leaves are counted too, matching RemappedNodeCount, and a dot is logged every 300 nodes.
        if (++ProgressCount % 300 == 0) LogPrintf(".");
        if (node->IsLeaf()) return;
        for (Face* face = node->faces; face; face = face->next) face->EmitEdges();
        EmitNodeEdges(node->children[0]);
        node = node->children[1];
    }
}

void EmitNodeSurfaces(BspNode* node) {
    while (!node->IsLeaf()) {
        const auto& surfaces = gLevel.geometry.surfaces;
        // The faces of one node append back to back, so its surfaces form one contiguous range
        // from firstSurface.
        node->firstSurface = static_cast<int32_t>(surfaces.size());
        for (Face* face = node->faces; face; face = face->next) AppendFaceSurface(face, node->outputPlane);
        node->numSurfaces = static_cast<int32_t>(surfaces.size()) - node->firstSurface;
        EmitNodeSurfaces(node->children[0]);
        node = node->children[1];
    }
}

}  // namespace

int32_t AppendFaceSurface(Face* face, int32_t outputPlane) {
    GeometryComponent& geometry = gLevel.geometry;
    SurfaceRecord surface;
    surface.side = static_cast<int16_t>(face->planeSide);
    surface.texinfo = static_cast<int16_t>(face->texinfo);
    surface.lightmapOffset = -1;
    surface.planeNum = outputPlane;
    surface.firstEdge = static_cast<int32_t>(geometry.surfaceEdges.size());
    // A negative corner count yields a surface with no edges.
    int32_t corners = face->numPoints > 0 ? face->numPoints : 0;
    if (corners > Face::kMaxPoints) corners = Face::kMaxPoints;  // EmitEdges refuses such faces first
    for (int32_t i = 0; i < corners; ++i)
        AppendOutputRecord(&geometry.surfaceEdges, face->edges[i], 4, "E024: Map size - too many edges");
    surface.numEdges = static_cast<int16_t>(corners);
    face->surfaceNum = AppendOutputRecord(&geometry.surfaces, surface, SurfaceRecord::kSize,
                                          "E017: Map size - too many surfaces");
    return face->surfaceNum;
}

void BspNode::EmitSurfaces(BspNode* root) {
    ProgressTotal = RemappedNodeCount();
    ProgressCount = 0;
    StartModelEdges();
    EmitNodeEdges(root);
    EmitNodeSurfaces(root);
}
