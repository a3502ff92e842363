#pragma once
// Type codes of the level objects and the edit kinds they answer to.
//
// A type code's high 16 bits give the class and bits 8 to 15 the entity kind;
// code & kObjClassMask selects the class in the factory (the low byte may
// carry the variant bits of a model entity).

#include <cstdint>

inline constexpr uint32_t OBJ_ROOT = 0x10000;  // the level's root group
inline constexpr uint32_t OBJ_GROUP = 0x20000;
inline constexpr uint32_t OBJ_MESH = 0x40000;
inline constexpr uint32_t OBJ_ENTITY = 0x80000;  // an entity of no particular kind
inline constexpr uint32_t OBJ_START = 0x80200;
inline constexpr uint32_t OBJ_LIGHT = 0x80400;
inline constexpr uint32_t OBJ_MODEL = 0x80800;
inline constexpr uint32_t OBJ_SOUND = 0x81000;
inline constexpr uint32_t OBJ_PATH = 0x84000;
inline constexpr uint32_t OBJ_BLOCK = 0x100000;

inline constexpr uint32_t kObjClassMask = 0xFFFFFF00;
inline constexpr uint32_t kObjFamilyMask = 0xFFFF0000;
inline constexpr uint32_t kEntityKindMask = 0x0000FF00;

// True when the code belongs to the family (OBJ_ROOT, OBJ_GROUP, OBJ_MESH,
// OBJ_ENTITY or OBJ_BLOCK): its high 16 bits are the family's.
inline constexpr bool IsObjFamily(uint32_t code, uint32_t family) {
    return (code & kObjFamilyMask) == family;
}

// Edit kinds shared by CLevelObj::CanEdit and BeginEdit, the mouse-tool modes
// and the undo actions.
enum EditOp : int {
    kEditMove = 1,
    kEditRotate = 2,
    kEditScale = 3,
    kEditVertexMove = 4,
    kEditEdgeMove = 5,
    kEditFaceMove = 6,
    kEditSnapshot = 7,
    kEditObjectAdded = 8,
    kEditObjectRemoved = 9,
    kEditObjectReinserted = 10,
    kEditObjectDetached = 11,
    // Asked together with kEditScale: true means only uniform scaling is offered.
    kEditUniformScale = 12,
    kEditFaceTextures = 13,
    // Undo actions that put back values of the document rather than of an
    // object (RecordUndoAction).
    kUndoDocumentValues = 14,
};

// The type names by index: "Undef", "Group", "Mesh", "Block", "Entity",
// "Start", "Light", "Model", "Sound", "Path".
inline constexpr int kTypeNameCount = 10;
extern const char* const kTypeNames[kTypeNameCount];
