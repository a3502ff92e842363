#pragma once
// What the model and terrain fuzz targets share: the input read by one of
// the wireframe readers from a memory file, the result checked, and the
// mesh the editor would make of it built and updated.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "level/imports/model_wireframe.h"
#include "level/math/matrix.h"
#include "level/objects/mesh_object.h"
#include "library/memfile.h"

namespace fuzz {

inline void ReadModel(int (*reader)(file_t*, ModelWireframe&), const uint8_t* data, size_t size) {
    // The memory file reads the input where it lies.
    smemfile_t file("model", const_cast<unsigned char*>(data), static_cast<long>(size), true);
    ModelWireframe result;
    result.vertices.push_back(CVec3(1, 2, 3));
    if (!reader(&file, result)) {
        // A refused file leaves the result as it was.
        Check(result.vertices.size() == 1 && result.edges.empty());
        return;
    }
    const int64_t vertices = static_cast<int64_t>(result.vertices.size());
    // Nothing can come out bigger than the file could describe.
    Check(vertices <= static_cast<int64_t>(size));
    for (const ModelEdge& e : result.edges)
        Check(e.first >= 0 && e.first < vertices && e.second >= 0 && e.second < vertices);
    if (CMeshObj* mesh = BuildWireframeMesh(result)) {
        mesh->Update(CMat4(), 0);
        delete mesh;
    }
}

}  // namespace fuzz
