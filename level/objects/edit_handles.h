#pragma once
// The markers of the vertex, edge and face move tools: one list for one
// object, made by the object's CreateEditHandles. Only one list exists at a
// time; gLevelState.editHandles holds it.

#include <cstdint>
#include <vector>

#include "level/math/vec.h"

class CLevelObj;

struct EditHandle {
    CVec3 position;       // object coordinates
    int32_t screenX = 0;  // written by the view that draws the handle
    int32_t screenY = 0;
    int32_t index = 0;         // the vertex, the edge's first vertex, or the face
    int32_t secondIndex = -1;  // the edge's second vertex, else -1
};

class CEditHandles {
public:
    explicit CEditHandles(CLevelObj* object);
    virtual ~CEditHandles();
    CEditHandles(const CEditHandles&) = delete;
    CEditHandles& operator=(const CEditHandles&) = delete;

    // Rebuilds the list for a mode: 4 a handle on every vertex, 5 on every
    // edge's midpoint, 6 on every face's centre; any other mode makes none.
    // An object without vertices leaves the list empty and the mode as it
    // was. Returns the handle count.
    int Build(int newMode);
    // Moves the handles to the object's current geometry; the list, the
    // indices and the screen positions stay.
    void Refresh();
    // Picks the first handle drawn within 3 pixels of the point in x and y;
    // 1 when one was found, else 0 (and nothing is picked).
    int Pick(int x, int y);
    // 1 when a handle is picked and the point lies within 3 pixels of it.
    int IsPicked(int x, int y) const;

    uint32_t type = 0;            // the object's type code when the list was made
    int mode = 0;                 // 4 vertices, 5 edges, 6 faces; 0 before the first build
    CLevelObj* object = nullptr;  // not owned
    int picked = -1;
    int count = 0;
    std::vector<EditHandle> handles;
};

// Deletes the current edit handles, if any, and clears the pointer.
void DestroyEditHandles();
