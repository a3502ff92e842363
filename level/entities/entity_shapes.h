#pragma once
// CEntityShape: the small wireframe mesh an entity is drawn and picked by.
//
// One built-in shape, a cube of half size 8 about the origin, exists for the
// whole run. Further shapes are registered by name from the shape files the
// editor loads at start-up; the names "light", "player", "sound", "mdl" and
// "path" become the shapes of those entity kinds (a new entity takes its
// kind's shape when it is made). Until a kind's name is registered, and
// again after ClearAll, the kind uses the cube.

#include "level/objects/mesh_object.h"

// The entity kinds that have a shape of their own.
enum class EntityShapeKind { kLight, kPlayer, kSound, kMdl, kPath };
inline constexpr int kEntityShapeKindCount = 5;

class CEntityShape : public CMeshObj {
public:
    // At most 15 characters.
    char shapeName[16] = {};

    CEntityShape();
    ~CEntityShape() override;

    // Appends the vertex positions and the edges, then updates the mesh with
    // every flag under the identity, widens thin extents and builds the box
    // mesh. Edge indices must lie below the vertex count.
    void Build(int vertexCount, const RenderVertex* vertexRecords, int edgeCount,
               const MeshEdge* edgeRecords);

    // Adds a shape (vertex records: position, then five unused words; edge
    // records: two 16-bit indices). Does nothing, and returns null, for no
    // name, a count below 1, missing records, an edge naming a vertex beyond
    // the count (shape files are outside data), or a name already registered
    // (compared without case, after cutting it to 15 characters: the first
    // registration wins). Otherwise returns the new shape, which the registry
    // owns.
    static CEntityShape* Register(const char* name, int vertexCount, int edgeCount,
                                  const RenderVertex* vertexRecords, const MeshEdge* edgeRecords);
    // Destroys every registered shape and gives every kind the cube again.
    // Entities are not visited: no entity may still use a registered shape.
    static void ClearAll();

    // The built-in cube.
    static CEntityShape& DefaultShape();
    // The shape a new entity of the kind takes.
    static CEntityShape* KindShape(EntityShapeKind kind);
    // The registered shapes in order of registration.
    static int RegisteredCount();
    static CEntityShape* Registered(int index);
    // The registered shape of that name (compared without case), or null.
    static CEntityShape* Find(const char* name);
};
