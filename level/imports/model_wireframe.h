#pragma once
// Wireframes of the game's models and terrains, for display in the editor.
// The readers take an opened model file (magic "MDL" and a version digit)
// or terrain file (magic "HMP4" or "HMP5"), pass over skins and texture
// coordinates, and give the first animation frame as unique vertex
// positions and unique edges. All values in the files are little-endian.
//
// Every count, size and index comes from the file and is checked against
// what the file still holds before anything is allocated or read; a file
// that is short, damaged or of a form the readers do not know gives 0 and
// leaves the result untouched.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "level/math/vec.h"

class CMeshObj;
class file_t;

// --- The 84-byte header that models and terrains share.
inline constexpr int kModelHeaderSize = 84;

struct ModelHeader {
    char magic[4] = {};        // three letters and a version digit
    int32_t format = 0;        // terrains: at least 1
    CVec3 scale;               // a packed coordinate times scale plus origin
    CVec3 origin;              // gives the position
    float verticesPerRow = 0;  // terrains only
    int32_t skinCount = 0;
    int32_t skinWidth = 0;
    int32_t skinHeight = 0;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    int32_t frameCount = 0;
    int32_t skinVertexCount = 0;  // models of version 3 to 6

    char VersionDigit() const { return magic[3]; }
};

// --- What the readers give.
struct ModelEdge {
    int32_t first = 0;
    int32_t second = 0;
};

struct ModelTriangle {
    int32_t v[3] = {};
};

struct ModelWireframe {
    std::vector<ModelEdge> edges;  // indices into vertices
    std::vector<CVec3> vertices;   // positions of the first frame
};

// Models: a ".mdl" file whose magic is "MDL" with a version digit from 3 to
// 6 goes to ReadMdlMesh, any other ".mdl" file to ReadMdlMeshOld. Terrains:
// ReadHmpMesh. Each reads from the file's current position (its start) and
// returns 1 with the wireframe, or 0.
int ReadMdlMeshOld(file_t* file, ModelWireframe& result);
int ReadMdlMesh(file_t* file, ModelWireframe& result);
int ReadHmpMesh(file_t* file, ModelWireframe& result);

// The pieces the readers are made of.
// 84 bytes into the header; false when they are not all there.
bool ReadModelHeader(file_t& file, ModelHeader& out);
// Passes over count simple skins of width x height; 1 at once for a count
// below 1; 0 for a short file or a bad skin record.
int SkipModelSkins(file_t& file, int32_t count, int32_t width, int32_t height);
// Passes over count skins with mip levels, reporting the first one's size;
// 0 for a count below 1, a short file or a bad skin record.
int SkipModelSkinsMip(file_t& file, int32_t count, int32_t& width, int32_t& height);
// The positions of the first frame (the last of a frame group), one per
// vertex of the header. With grid set, a 16-bit frame of a header whose
// format word is 2 or more holds terrain heights on a regular grid.
// False when the header has no frames or the frame cannot be read.
bool ReadModelFrame(file_t& file, bool grid, const ModelHeader& header, std::vector<CVec3>& positions);

// Collects unique positions and unique undirected edges.
class WireframeBuilder {
public:
    explicit WireframeBuilder(ModelWireframe& out) : out_(out) {}
    void Reserve(size_t vertices, size_t edges);
    // The index of the first stored position equal to p (exactly, in x, y
    // and z), else of p appended.
    int32_t AddUniqueVertex(const CVec3& p);
    // Appends (a, b) unless it, or (b, a), is stored already.
    void AddUniqueEdge(int32_t a, int32_t b);

private:
    struct PositionKey {
        uint32_t x, y, z;
        bool operator==(const PositionKey&) const = default;
    };
    struct PositionHash {
        size_t operator()(const PositionKey& k) const;
    };

    ModelWireframe& out_;
    std::unordered_map<PositionKey, int32_t, PositionHash> positions_;
    std::unordered_set<uint64_t> edges_;
};

// The triangles' corners and sides as unique vertices and edges; a triangle
// with an index outside the positions is passed over. 0 (result untouched)
// when there are no triangles or no positions.
int BuildMeshEdges(const std::vector<ModelTriangle>& triangles, const std::vector<CVec3>& positions,
                   ModelWireframe& result);
// The edges of a grid of rows x perRow vertices, row by row: first every
// row's horizontal edges, then the vertical ones. 0 when count is 0 or not
// rows x perRow.
int BuildGridEdges(int64_t count, int32_t perRow, int32_t rows, ModelWireframe& result);

// A new mesh of the wireframe as the editor shows models: edges only, and
// each position (x, y, z) turned to (-y, x, z). Null when an edge names a
// vertex that is not there, or the memory is not. The caller updates it (CLevelObj::Update) before use.
CMeshObj* BuildWireframeMesh(const ModelWireframe& wireframe);
