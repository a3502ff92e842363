#pragma once
// The records a level reader hands to the level loader: the information
// record of an opened file, one item (object) at a time, and the faces and
// vertices of the item's block. Both sides use these structs as they stand;
// nothing is read or written by offset.
//
// Every record starts with a size word that the caller sets and the reader
// leaves alone. Pointers in the records point into the reader and stay valid
// until the next call that fills the same kind of record (or until the reader
// is reset or destroyed).

#include <cstdint>
#include <vector>

#include "level/blocks/face_surface.h"
#include "level/math/plane.h"
#include "level/math/vec.h"
#include "level/services/view_state.h"

// --- The editor section of a level source (palette, WAD list, bookmarks,
// views), filled when the file is opened.

struct ReaderWadEntry {
    char name[256] = {};  // at most 255 characters, blanks trimmed
    uint8_t flag = 0;
};

// One texture bookmark line.
struct ReaderBookmark {
    char textureName[20] = {};  // at most 19 characters
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    float rotation = 0.0f;
    float xScale = 0.0f;
    float yScale = 0.0f;
    uint32_t flags = 0;
    float ambient = 0.0f;
    float albedo = 0.0f;
    char name2[20] = {};  // at most 19 characters
    char text[128] = {};  // at most 127 characters
    float value = 0.0f;
    uint32_t flags2 = 0;
};

// One saved view: its camera state, then the frame's style word and
// rectangle (-1 until read, 0 when the line has none).
struct ReaderView {
    ViewState state;
    int32_t frameStyle = -1;
    int32_t left = -1;
    int32_t top = -1;
    int32_t right = -1;
    int32_t bottom = -1;
};

struct ReaderEditorSection {
    static constexpr int kPaletteBytes = 768;

    bool hasPalette = false;              // false: the section gave no palette
    uint8_t palette[kPaletteBytes] = {};  // 256 entries of red, green, blue
    std::vector<ReaderWadEntry> wads;
    std::vector<ReaderBookmark> bookmarks;
    std::vector<ReaderView> views;

    // The palette, or null when the file gave none.
    const uint8_t* GetPalette() const { return hasPalette ? palette : nullptr; }
    void Clear() { *this = ReaderEditorSection(); }
};

// --- GetInfo.

// Kind word of a level source reader.
inline constexpr int32_t kReaderKindLevel = 0x40000;
// Info flag: the editor section record is there.
inline constexpr int32_t kReaderInfoEditorSection = 0x1;

struct ReaderInfo {
    int32_t size = 44;
    int32_t flags = 0;
    const ReaderEditorSection* editorSection = nullptr;
    int32_t kind = 0;
    char formatName[4] = {};  // "LVX"
    int32_t objectCount = 0;
    // Filled by readers of other formats; 0 here.
    int32_t extra[5] = {};
};

// --- ReadItem.

// Item flags.
inline constexpr int32_t kItemHasName = 0x01;
inline constexpr int32_t kItemHasPlacement = 0x02;  // always set
inline constexpr int32_t kItemHasChildren = 0x10;
inline constexpr int32_t kItemHasBlock = 0x20;
inline constexpr int32_t kItemHasEntity = 0x80;
// The record named children that cannot be there (a number beyond the object
// count, or no number); they were left out of the child list and the error
// list says why.
inline constexpr int32_t kItemDroppedChildren = 0x100;

// The block's property group: its flags word and property name.
struct ReaderBlockProperties {
    int32_t size = 32;
    int32_t reserved = 0;
    uint32_t blockFlags = 0;
    char propertyName[20] = {};  // at most 19 characters
};

// The entity record an item carries. Its text is the whole record, from the
// opening line ("light 3 {   // name") to its closing brace, unparsed: the
// loader reads the body lines. The loader names a new entity after name, or
// after the keyword when the record has no name.
struct ReaderEntity {
    int32_t classIndex = -1;  // EntityClassIndex of the keyword
    char keyword[128] = {};   // as written, at most 127 characters
    char name[32] = {};       // from the opening line's comment, at most 31 characters
    const char* text = nullptr;
    int32_t textLength = 0;
};

struct ReaderItem {
    static constexpr int kNameSize = 64;

    int32_t size = 168;
    int32_t flags = 0;
    const ReaderBlockProperties* blockProperties = nullptr;
    // At most 63 characters; the loader keeps as many as an object's name holds.
    char name[kNameSize] = {};
    // The object number; for an item with a block, the block number.
    int32_t number = 0;
    CVec3 position;
    CVec3 rotation;
    CVec3 scale{1.0f, 1.0f, 1.0f};
    int32_t childCount = 0;
    const int32_t* children = nullptr;  // object numbers of the children
    int32_t vertexCount = 0;
    int32_t vertexCount2 = 0;  // 0 here
    int32_t faceCount = 0;
    int32_t faceCount2 = 0;    // 0 here
    int32_t entityClass = -1;  // -1 without entity
    const ReaderEntity* entity = nullptr;
};

// --- GetBlockFace.

// Face flags.
inline constexpr int32_t kFaceRecordValid = 0x01;
inline constexpr int32_t kFaceRecordHasInfo = 0x10;
// Face information flags.
inline constexpr int32_t kFaceInfoPlane = 0x1;
inline constexpr int32_t kFaceInfoSurface = 0x2;
// The face was read as three points, which follow (CBlockObj::SetFaceReadPoints).
inline constexpr int32_t kFaceInfoPoints = 0x4;

struct ReaderFaceInfo {
    int32_t size = 156;
    // kFaceInfoPlane, plus kFaceInfoSurface for a textured face and
    // kFaceInfoPoints for a face read as three points
    int32_t flags = 0;
    CPlane plane;
    CSurface surface;  // defaults when the face has no texture
    // The points the plane was made from (CPlane::FromPoints), with
    // kFaceInfoPoints.
    CVec3 points[3];
};

struct ReaderFace {
    int32_t size = 36;
    int32_t flags = 0;
    const ReaderFaceInfo* info = nullptr;
    int32_t indexCount = 0;
    const int32_t* indices = nullptr;  // into the block's vertices
};

// --- GetBlockVertex.

inline constexpr int32_t kVertexRecordFlags = 4;

struct ReaderVertex {
    int32_t size = 40;
    int32_t flags = 0;
    CVec3 position;   // rounded to thousandths
    CVec3 position2;  // the same again
    int32_t reserved = 0;
};
