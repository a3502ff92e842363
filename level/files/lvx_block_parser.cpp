// The two block body forms of the level source: faces given by three points
// on their planes (the block is rebuilt from the planes), and a vertex list
// with faces given as rings of vertex indices (each face's plane is made
// from its ring). Both fill the reader's current block record.

#include <array>
#include <cstring>
#include <string>

#include "level/files/level_line_scanner.h"
#include "level/files/level_text_format.h"
#include "level/files/lvx_reader.h"
#include "level/math/plane_solid.h"
#include "library/lex.h"

namespace {

// The flags tail after a face's texture: ": bits ambient albedo name2",
// optionally followed by the group "ndef 0.0 bits" whose bits carry the
// flags' high parts (bits 12-15 as they stand, bits 0-7 into 16-23).
void ReadFlagsTail(const char* colon, CSurface& surface) {
    if (!colon) return;
    LevelLineScanner s(colon);
    if (!s.Literal(':')) return;
    uint32_t flags;
    if (!s.Bits(flags)) return;
    surface.faceFlags = int32_t(flags);
    if (!s.Real(surface.ambient) || !s.Real(surface.albedo)) return;
    char name2[sizeof surface.name2];
    if (!s.Word(name2, sizeof name2)) return;
    // "ndef" stands for no second name.
    surface.SetName2(std::strcmp(name2, kLevelNoName) == 0 ? nullptr : name2);
    if (s.WordsLeft() < 3) return;
    const char* skipped;
    size_t length;
    float unused;
    uint32_t high;
    if (s.Word(skipped, length) && s.Real(unused) && s.Bits(high))
        surface.faceFlags = int32_t(flags | (high & 0xF000u) | ((high & 0xFFu) << 16));
}

// "name [ ax ay az xoffset ] [ bx by bz yoffset ] rotation xscale yscale":
// the texture axes are read and dropped.
bool ReadAxesMapping(LevelLineScanner& s, CSurface& surface) {
    char name[sizeof surface.textureName];
    char c[4];
    float axis[6], mapping[3];
    int32_t offset[2];
    if (!s.Word(name, sizeof name) || !s.Char(c[0]) || !s.Real(axis[0]) || !s.Real(axis[1]) ||
        !s.Real(axis[2]) || !s.Int(offset[0]) || !s.Char(c[1]) || !s.Char(c[2]) || !s.Real(axis[3]) ||
        !s.Real(axis[4]) || !s.Real(axis[5]) || !s.Int(offset[1]) || !s.Char(c[3]) || !s.Real(mapping[0]) ||
        !s.Real(mapping[1]) || !s.Real(mapping[2]))
        return false;
    if (c[0] != '[' || c[1] != ']' || c[2] != '[' || c[3] != ']') return false;
    surface.SetTexture(name);
    surface.xOffset = offset[0];
    surface.yOffset = offset[1];
    surface.rotation = mapping[0];
    surface.xScale = mapping[1];
    surface.yScale = mapping[2];
    return true;
}

// The texture part of a three-point face line, after the third point.
// false when the face carries no texture.
bool ReadThreePointTexture(const char* tail, CSurface& surface) {
    LevelLineScanner s(tail);
    char name[sizeof surface.textureName];
    int32_t xOffset, yOffset;
    float rotation, xScale, yScale;
    if (s.Word(name, sizeof name) && s.Int(xOffset) && s.Int(yOffset) && s.Real(rotation) && s.Real(xScale) &&
        s.Real(yScale)) {
        surface.SetTexture(name);
        surface.xOffset = xOffset;
        surface.yOffset = yOffset;
        surface.rotation = rotation;
        surface.xScale = xScale;
        surface.yScale = yScale;
        ReadFlagsTail(std::strchr(s.Position(), ':'), surface);
        return true;
    }
    if (!std::strchr(tail, '[')) return false;
    LevelLineScanner axes(tail);
    if (!ReadAxesMapping(axes, surface)) return false;
    ReadFlagsTail(std::strchr(axes.Position(), ':'), surface);
    return true;
}

// Three points "( x y z )", each from the next "(" on; the position after
// the third point's ")" (or after its numbers when the ")" is missing).
const char* ReadThreePoints(const char* line, CVec3 points[3]) {
    const char* p = line;
    for (int i = 0; i < 3; ++i) {
        p = std::strchr(p, '(');
        if (!p) return nullptr;
        LevelLineScanner s(p + 1);
        if (!s.Real(points[i].x) || !s.Real(points[i].y) || !s.Real(points[i].z)) return nullptr;
        p = s.Position();
    }
    const char* close = std::strchr(p, ')');
    return close ? close + 1 : p;
}

// The plane of a vertex ring (the indices already checked against the
// vertices): see PlaneOfSavedFace.
bool PlaneFromRing(const std::vector<CVec3>& vertices, const int32_t* ring, int count, CPlane& out) {
    std::vector<CVec3> from, to;
    from.reserve(size_t(count));
    to.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        from.push_back(vertices[size_t(ring[i])]);
        to.push_back(vertices[size_t(ring[(i + 1) % count])]);
    }
    return PlaneOfSavedFace(from, to, out);
}

// The texture part of a vertex-list face after its ':' : the name, then
// either the mapping or the projection groups of the export, then the
// flags tail after the next ':'.
void ReadVertexListTexture(LevelLineScanner& s, CSurface& surface, bool& textured) {
    char name[sizeof surface.textureName];
    if (!s.Word(name, sizeof name)) return;
    surface.SetTexture(name);
    textured = surface.HasTexture();
    LevelLineScanner peek(s.Position());
    char next;
    if (peek.Char(next) && next == '(') {
        ReadFlagsTail(std::strchr(s.Position(), ':'), surface);
        return;
    }
    int32_t offset;
    if (!s.Int(offset)) return;
    surface.xOffset = offset;
    if (!s.Int(offset)) return;
    surface.yOffset = offset;
    if (!s.Real(surface.rotation) || !s.Real(surface.xScale) || !s.Real(surface.yScale)) return;
    ReadFlagsTail(std::strchr(s.Position(), ':'), surface);
}

// A count line "word n".
bool ReadCountLine(const char* line, const char* word, int32_t& count) {
    const size_t length = std::strlen(word);
    if (!line || std::strncmp(line, word, length) != 0) return false;
    LevelLineScanner s(line + length);
    return s.Int(count);
}

}  // namespace

void CLvxReader::ReadPropertyLine(BlockRecord& block, int k, const char* line) {
    LevelLineScanner s(line);
    if (k == 0) {
        block.blockFlags = uint32_t(CLex::BinToLong(line));
        block.hasProperties = true;
    } else if (k == 1) {
        s.Word(block.propertyName, sizeof block.propertyName);
    } else if (k == 2) {
        int32_t index;
        if (s.Int(index)) block.index = index;
    }
}

bool CLvxReader::ParseBlockFaces(BlockRecord& block) {
    if (!lex_) return false;
    if (!FindBlock(block.number)) {
        faultLine_ = 0;
        faultReason_ = "no record";
        return false;
    }
    const char* opening = lex_->getCurrLinePos();
    const char* line = NextLine();
    if (line && line[0] != '(') {
        SeekLine(lex_->getCurrLine());
        return ParseBlockVertices(block, opening);
    }

    std::vector<CPlane> planes;
    std::vector<CSurface> surfaces;
    std::vector<std::array<CVec3, 3>> pointSets;
    int faceLines = 0;
    int depth = 0;
    int propertyLines = 0;
    bool closed = false;
    bool failed = false;
    for (; line && !failed; line = NextLine()) {
        if (line[0] == '{') {
            ++depth;
            continue;
        }
        if (line[0] == '}') {
            if (--depth < 0) {
                closed = true;
                break;
            }
            continue;
        }
        if (depth == 1) {
            // This form carries no block number in its property group.
            if (propertyLines < 2) ReadPropertyLine(block, propertyLines, line);
            ++propertyLines;
            continue;
        }
        if (depth > 1 || line[0] != '(') continue;
        // The limit is checked before the line is looked at.
        if (++faceLines > kMaxBlockFaces) {
            Refuse("more than " + std::to_string(kMaxBlockFaces) + " faces");
            failed = true;
            break;
        }
        CVec3 points[3];
        const char* tail = ReadThreePoints(line, points);
        if (!tail) {
            Refuse("bad point");
            failed = true;
            break;
        }
        CVec3 first, second;
        first.SetDiff(points[1], points[0]);
        second.SetDiff(points[2], points[0]);
        // Points on one line make no plane: the face is left out.
        if (first.IsParallel(second)) continue;
        CPlane plane;
        plane.FromPoints(points[0], points[1], points[2]);
        CSurface surface;
        ReadThreePointTexture(tail, surface);
        planes.push_back(plane);
        surfaces.push_back(surface);
        pointSets.push_back({points[0], points[1], points[2]});
    }

    PlaneSolid solid;
    bool built = !failed && closed && int(planes.size()) >= kMinBlockFaces &&
                 BuildPlaneSolid(planes, surfaces, solid) && !solid.vertices.empty() &&
                 !solid.faces.empty() && int(solid.vertices.size()) <= kMaxBlockVertices &&
                 int(solid.faces.size()) <= kMaxBlockFaces;
    for (size_t i = 0; built && i < solid.faces.size(); ++i)
        built = solid.faces[i].GetCount() >= kMinFaceIndices && solid.faces[i].GetCount() <= kMaxFaceIndices;
    blockSearchLine_ = lex_->getLineNum();
    if (!built) {
        // A face line that failed noted its fault where it was found.
        if (!failed && !closed)
            Refuse("unexpected end of file");
        else if (!failed && int(planes.size()) < kMinBlockFaces)
            Refuse("fewer than " + std::to_string(kMinBlockFaces) + " faces");
        else if (!failed)
            Refuse("the faces enclose no block");
        ReportError(2, lex_.get());
        block.vertices.clear();
        block.faces.clear();
        return false;
    }
    block.vertices = std::move(solid.vertices);
    block.faces.clear();
    block.faces.reserve(solid.faces.size());
    for (size_t i = 0; i < solid.faces.size(); ++i) {
        BlockFace face;
        face.polygon = std::move(solid.faces[i]);
        face.plane = solid.planes[i];
        face.surface = solid.surfaces[i];
        face.textured = face.surface.HasTexture();
        // Kept so that the face can be written again as it was read.
        const std::array<CVec3, 3>& read = pointSets[size_t(solid.sources[i])];
        face.hasPoints = true;
        for (int k = 0; k < 3; ++k) face.points[k] = read[size_t(k)];
        block.faces.push_back(std::move(face));
    }
    ReadRecordName(opening, block.name, sizeof block.name);
    return true;
}

bool CLvxReader::ParseBlockVertices(BlockRecord& block, const char* openingLine) {
    if (!lex_) return false;
    const int number = block.number;
    auto fail = [this, &block, number](std::string reason) {
        Refuse(std::move(reason));
        block.Clear();
        block.number = number;
        blockSearchLine_ = lex_->getLineNum();
        return false;
    };
    int32_t vertexCount = 0, faceCount = 0;
    if (!ReadCountLine(NextLine(), "vertices", vertexCount)) return fail("no \"vertices\" count");
    if (vertexCount < kMinBlockVertices || vertexCount > kMaxBlockVertices)
        return fail("vertex count outside " + std::to_string(kMinBlockVertices) + " to " +
                    std::to_string(kMaxBlockVertices));
    if (!ReadCountLine(NextLine(), "faces", faceCount)) return fail("no \"faces\" count");
    if (faceCount < kMinBlockFaces || faceCount > kMaxBlockFaces)
        return fail("face count outside " + std::to_string(kMinBlockFaces) + " to " +
                    std::to_string(kMaxBlockFaces));

    // Vertices: triples of reals, any number of them on a line.
    std::vector<CVec3> vertices;
    vertices.reserve(size_t(vertexCount));
    while (int(vertices.size()) < vertexCount) {
        const char* line = NextLine();
        if (!line) return fail("unexpected end of file");
        LevelLineScanner s(line);
        while (int(vertices.size()) < vertexCount && s.WordsLeft() >= 3) {
            CVec3 v;
            if (!s.Real(v.x) || !s.Real(v.y) || !s.Real(v.z)) return fail("bad number");
            vertices.push_back(v);
        }
    }

    // Faces: "count  indices [: texture mapping : flags tail]".
    std::vector<BlockFace> faces;
    faces.reserve(size_t(faceCount));
    for (int f = 0; f < faceCount; ++f) {
        const char* line = NextLine();
        if (!line) return fail("unexpected end of file");
        LevelLineScanner s(line);
        int32_t count;
        if (!s.Int(count)) return fail("bad number");
        if (count < kMinFaceIndices || count > kMaxFaceIndices)
            return fail("face corner count outside " + std::to_string(kMinFaceIndices) + " to " +
                        std::to_string(kMaxFaceIndices));
        int32_t ring[kMaxFaceIndices];
        for (int i = 0; i < count; ++i) {
            if (!s.Int(ring[i])) return fail("bad number");
            if (ring[i] < 0 || ring[i] >= vertexCount)
                return fail("vertex index " + std::to_string(ring[i]) + " beyond the vertex count " +
                            std::to_string(vertexCount));
        }
        BlockFace face;
        for (int i = 0; i < count; ++i) face.polygon.AddEdge(ring[i], ring[(i + 1) % count]);
        if (s.Literal(':')) ReadVertexListTexture(s, face.surface, face.textured);
        if (!PlaneFromRing(vertices, ring, count, face.plane)) return fail("the face makes no plane");
        faces.push_back(std::move(face));
    }

    // The property group: flags word, property name, block number.
    const char* line = NextLine();
    if (line && line[0] == '{') {
        for (int k = 0; (line = NextLine()) && line[0] != '}'; ++k) ReadPropertyLine(block, k, line);
    }
    blockSearchLine_ = lex_->getLineNum();
    block.vertices = std::move(vertices);
    block.faces = std::move(faces);
    ReadRecordName(openingLine, block.name, sizeof block.name);
    return true;
}
