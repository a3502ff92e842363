/*
 * Reads primitive shapes from a list file whose blocks each start with '@' followed by a name.
 * NextPrimitiveName walks the text from block to block, and ReadPrimitiveNames collects the names,
 * using each one as both an item name and a path. ParsePrimitive turns one block's text into
 * vertices, faces and planes and reports the first problem as a message with a line number.
 * BuildPrimitiveBlock creates a block object from a parsed shape and gives it to the caller.
 */
#include "editor/document/resources/primitive_list.h"

#include <cctype>
#include <cstdlib>

#include "editor/document/resources/resource_path.h"
#include "level/blocks/block_object.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The lines of a block, without their line ends.
std::vector<std::string> SplitLines(const char* text, size_t length) {
    // A trailing '\r' is dropped so CRLF and LF text split alike; one empty last line is removed,
    // so "a\nb\n" gives {"a", "b"}.
    std::vector<std::string> lines;
    size_t start = 0;
    // Running to i == length makes the text after the last '\n' a line too.
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\n') {
            std::string line(text + start, i - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            start = i + 1;
        }
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Reads numbers as the lexer does: an optional '-', digits and, for reals,
// an optional fraction. Blanks (and, on face lines, brackets) separate them.
class NumberReader {
public:
    // p_ points into line, which must outlive the reader; successive calls consume numbers from
    // left to right.
    NumberReader(const std::string& line, bool brackets) : p_(line.c_str()), brackets_(brackets) {}

    bool Integer(long& out) {
        Skip();
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (!std::isdigit(static_cast<unsigned char>(*p_))) return false;
        while (std::isdigit(static_cast<unsigned char>(*p_))) ++p_;
        // A token longer than ten characters, the '-' included, is rejected before conversion.
        if (p_ - start > 10) return false;
        out = std::strtol(start, nullptr, 10);
        // A number followed directly by another character, such as "12a", fails.
        return Ends();
    }

    bool Real(float& out) {
        Skip();
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (!std::isdigit(static_cast<unsigned char>(*p_))) return false;
        while (std::isdigit(static_cast<unsigned char>(*p_))) ++p_;
        if (*p_ == '.') {
            ++p_;
            while (std::isdigit(static_cast<unsigned char>(*p_))) ++p_;
        }
        // Converting only the scanned span limits strtof to the forms accepted above.
        out = std::strtof(std::string(start, p_).c_str(), nullptr);
        return Ends();
    }

private:
    // On face lines, brackets are skipped like blanks, so "(3)" reads as 3.
    void Skip() {
        while (IsBlank(*p_) || (brackets_ && (*p_ == '(' || *p_ == ')'))) ++p_;
    }
    // A number ends at a separator or the line's end, not inside a word.
    bool Ends() const { return *p_ == '\0' || IsBlank(*p_) || (brackets_ && (*p_ == '(' || *p_ == ')')); }

    const char* p_;
    bool brackets_;
};

std::string LineText(size_t line) {
    return "line " + std::to_string(line + 1);
}

}  // namespace

// The name runs from after '@' to the line end or the next '@'; the block runs to the next '@' or
// the text's end and includes the name line. For "@cube\n4 4\n...@wedge", the name is "cube",
// blockStart is 1, and position stops at the '@' of wedge for the next call. Returns false when no
// further '@' exists.
bool NextPrimitiveName(const char* text, size_t length, size_t& position, std::string& name,
                       size_t& blockStart, size_t& blockLength) {
    while (position < length) {
        while (position < length && text[position] != '@') ++position;
        if (position >= length) return false;
        const size_t start = ++position;
        size_t end = start;
        while (end < length && text[end] != '\n' && text[end] != '@') ++end;
        size_t blockEnd = end;
        while (blockEnd < length && text[blockEnd] != '@') ++blockEnd;
        position = blockEnd;
        size_t first = start, last = end;
        while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
        // A block whose trimmed name is too long is skipped entirely, and the search goes on from
        // its end.
        if (last - first > kMaxPrimitiveName) continue;
        name.assign(text + first, last - first);
        blockStart = start;
        blockLength = blockEnd - start;
        return true;
    }
    return false;
}

// Appends to both vectors without clearing them and returns how many names were added; a missing
// file gives 0. The blocks' contents are not checked here.
int ReadPrimitiveNames(const char* listFile, std::vector<std::string>& names,
                       std::vector<std::string>& paths) {
    long size = 0;
    const std::unique_ptr<unsigned char[]> data = ReadResourceFile(listFile, &size);
    if (!data) return 0;
    const char* text = reinterpret_cast<const char*>(data.get());
    size_t position = 0, start = 0, blockLength = 0;
    std::string name;
    int count = 0;
    while (NextPrimitiveName(text, size_t(size), position, name, start, blockLength)) {
        names.push_back(name);
        paths.push_back(name);
        ++count;
    }
    return count;
}

bool ParsePrimitive(const char* block, size_t length, PrimitiveShape& shape, std::string& error) {
    shape = PrimitiveShape();
    const std::vector<std::string> lines = SplitLines(block, length);
    // One line means the counts are missing; two lines mean the vertex line is missing.
    if (lines.size() < 3) {
        error = lines.size() < 2 ? "the vertex and face counts are missing" : "the vertex line is missing";
        return false;
    }
    long vertexCount = 0, faceCount = 0;
    NumberReader counts(lines[1], false);
    if (!counts.Integer(vertexCount) || !counts.Integer(faceCount)) {
        error = LineText(1) + ": two counts expected";
        return false;
    }
    // The limits of a block: 4 to 64 faces of 3 to 32 corners.
    if (vertexCount < 4 || vertexCount > CBlockObj::kMaxFaces * CBlockObj::kMaxFaceVertices ||
        faceCount < 4 || faceCount > CBlockObj::kMaxFaces) {
        error = LineText(1) + ": " + std::to_string(vertexCount) + " vertices and " +
                std::to_string(faceCount) + " faces make no block";
        return false;
    }
    // All vertices come from one line; any numbers after the last vertex, and any lines after the
    // last face, are ignored.
    NumberReader vertexLine(lines[2], false);
    for (long i = 0; i < vertexCount; ++i) {
        CVec3 v;
        if (!vertexLine.Real(v.x) || !vertexLine.Real(v.y) || !vertexLine.Real(v.z)) {
            error = LineText(2) + ": " + std::to_string(3 * vertexCount) + " coordinates expected";
            return false;
        }
        shape.vertices.push_back(v);
    }
    for (long f = 0; f < faceCount; ++f) {
        const size_t at = 3 + size_t(f);
        if (at >= lines.size()) {
            error = "face " + std::to_string(f) + " of " + std::to_string(faceCount) + " is missing";
            return false;
        }
        NumberReader face(lines[at], true);
        long corners = 0;
        if (!face.Integer(corners) || corners < 3 || corners > CBlockObj::kMaxFaceVertices) {
            error = LineText(at) + ": a corner count of 3 to 32 expected";
            return false;
        }
        std::vector<int32_t> indexes;
        for (long c = 0; c < corners; ++c) {
            long index = 0;
            if (!face.Integer(index)) {
                error = LineText(at) + ": " + std::to_string(corners) + " corner indexes expected";
                return false;
            }
            if (index < 0 || index >= vertexCount) {
                error = LineText(at) + ": corner " + std::to_string(index) + " is no vertex";
                return false;
            }
            indexes.push_back(int32_t(index));
        }
        CPlane plane;
        float values[7];
        for (float& value : values) {
            if (!face.Real(value)) {
                error = LineText(at) + ": the plane's seven numbers expected";
                return false;
            }
        }
        // The seven numbers are the plane's point, then its normal, then d.
        plane.point.Set(values[0], values[1], values[2]);
        plane.normal.Set(values[3], values[4], values[5]);
        plane.d = values[6];
        shape.faces.push_back(std::move(indexes));
        shape.planes.push_back(plane);
    }
    return true;
}

// The caller owns the returned block; on failure, anything created is deleted and null comes back
// with the error set. The shape needs one plane per face, as ParsePrimitive provides.
CBlockObj* BuildPrimitiveBlock(const PrimitiveShape& shape, std::string& error) {
    CLevelObj* made = CLevelObj::Create(OBJ_BLOCK);
    // The object Create returns is checked as a block before any block call is made on it.
    auto* block = dynamic_cast<CBlockObj*>(made);
    if (!block) {
        delete made;
        error = "no block could be made";
        return nullptr;
    }
    for (const CVec3& v : shape.vertices) block->AddVertex(v.x, v.y, v.z);
    for (size_t i = 0; i < shape.faces.size(); ++i)
        block->AddFace(int(shape.faces[i].size()), shape.faces[i].data(), &shape.planes[i], nullptr);
    // If the faces do not close into a block, the block is deleted here.
    if (!block->FinishGeometry()) {
        delete block;
        error = "its faces make no block";
        return nullptr;
    }
    return block;
}
