#pragma once
// Level sources with blocks for the block-reading tests: boxes written in the
// three-point form (format 50) and in the vertex-list form (format 51), the
// same faces in the same order, and a fixture that reads a source text with
// its blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/lvx_reader.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/source/source_block.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace block_test {

// The texture part every face gets unless a test says otherwise.
inline const char kStone[] = "stone 0 0 0 1 1 : 0000 0 50 ndef";

inline std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct Point {
    double x, y, z;
};

inline std::string PointText(const Point& p) {
    return "( " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " )";
}

// A three-point face line (points clockwise seen from outside).
inline std::string Face50(const Point& p0, const Point& p1, const Point& p2,
                          const std::string& texture = kStone) {
    return PointText(p0) + " " + PointText(p1) + " " + PointText(p2) + " " + texture;
}

// The faces of the box (lo, hi) in the order -z, +z, -y, +x, +y, -x.
inline std::vector<std::string> BoxFaces50(const Point& lo, const Point& hi,
                                           const std::vector<std::string>& textures = {}) {
    auto texture = [&](size_t i) { return i < textures.size() ? textures[i] : std::string(kStone); };
    return {
        Face50({lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, texture(0)),
        Face50({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, texture(1)),
        Face50({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, texture(2)),
        Face50({hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, texture(3)),
        Face50({lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, texture(4)),
        Face50({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, texture(5)),
    };
}

// A block record of the export: the face lines, then the property group
// (flags word and name; format 51 adds the block number).
inline std::string Block(const std::vector<std::string>& lines, const std::string& flags = "0000",
                         bool withNumber = false) {
    std::string text = "\t{\n";
    for (const std::string& line : lines) text += "\t\t" + line + "\n";
    text += "\t\t{\n\t\t\t" + flags + "\n\t\t\tndef\n";
    if (withNumber) text += "\t\t\t0\n";
    text += "\t\t}\n\t}\n";
    return text;
}

inline std::string Block50(const std::vector<std::string>& faces, const std::string& flags = "0000") {
    return Block(faces, flags);
}

// The vertex list of the box: 0 lo, 1 +x, 2 +x +y, 3 +y, then the same at
// hi.z.
inline std::vector<std::string> BoxVertices51(const Point& lo, const Point& hi, int faceCount = 6) {
    auto v = [](double x, double y, double z) { return Number(x) + " " + Number(y) + " " + Number(z); };
    return {
        "vertices 8",
        "faces " + std::to_string(faceCount),
        v(lo.x, lo.y, lo.z) + "   " + v(hi.x, lo.y, lo.z) + "   " + v(hi.x, hi.y, lo.z),
        v(lo.x, hi.y, lo.z) + "   " + v(lo.x, lo.y, hi.z) + "   " + v(hi.x, lo.y, hi.z),
        v(hi.x, hi.y, hi.z) + "   " + v(lo.x, hi.y, hi.z),
    };
}

// The box's faces by vertex index, in the order of BoxFaces50.
inline std::vector<std::string> BoxFaces51(const std::vector<std::string>& textures = {}) {
    const char* const kCorners[6] = {"4  0 1 2 3", "4  4 7 6 5", "4  4 5 1 0",
                                     "4  5 6 2 1", "4  6 7 3 2", "4  7 4 0 3"};
    std::vector<std::string> faces;
    for (size_t i = 0; i < 6; ++i)
        faces.push_back(std::string(kCorners[i]) + " : " + (i < textures.size() ? textures[i] : kStone));
    return faces;
}

inline std::string Block51(const std::vector<std::string>& vertexLines, const std::vector<std::string>& faces,
                           const std::string& flags = "0000") {
    std::vector<std::string> lines = vertexLines;
    lines.insert(lines.end(), faces.begin(), faces.end());
    return Block(lines, flags, true);
}

inline std::string BoxBlock50(const Point& lo, const Point& hi) {
    return Block50(BoxFaces50(lo, hi));
}
inline std::string BoxBlock51(const Point& lo, const Point& hi) {
    return Block51(BoxVertices51(lo, hi), BoxFaces51());
}

// A whole export: the version line (none for format 50), the level record
// with the blocks, the sun record.
inline std::string Source(const std::string& version, const std::vector<std::string>& blocks) {
    std::string text = "// Ziv (5.33.01)\n";
    if (!version.empty()) text += "\nversion " + version + "\n";
    text += "\n\n{\n\t0\n\tlevel.$$w\n\tlevel.pcx\n";
    for (const std::string& block : blocks) text += block;
    text += "}\n{\n\t5\n\t325\n\t60\n}\n";
    return text;
}
inline std::string Source50(const std::vector<std::string>& blocks) {
    return Source("", blocks);
}
inline std::string Source51(const std::vector<std::string>& blocks) {
    return Source("510", blocks);
}

inline int CountFaces(const SourceBlock* block) {
    int count = 0;
    for (const BlockFace* face = block ? block->faces : nullptr; face; face = face->next) ++count;
    return count;
}

inline int CountBlocks(const SourceBlock* blocks) {
    int count = 0;
    for (; blocks; blocks = blocks->next) ++count;
    return count;
}

// Reads source texts with their blocks, from a fresh process state.
class BlockSourceTest : public ::testing::Test {
protected:
    // Writes the text and reads it; returns the critical error's message, or
    // "" when the reading went through. The reader stays for inspection.
    std::string Read(const std::string& text) {
        path_ = dir_.file("level.$$M");
        testing_support::WriteText(path_, text);
        return ReadFile(path_);
    }
    std::string ReadFile(const std::string& path) {
        reader_.reset();
        return source_test::CriticalMessage([&] {
            reader_ = OpenLevelSource(path);
            reader_->ReadAll(false);
        });
    }

    // The level entity's blocks, the last one read first.
    static const SourceBlock* LevelBlocks() { return gEntityCount > 0 ? gEntities[0].blocks : nullptr; }

    LogCapture log_;
    source_test::CleanLevelState state_;
    testing_support::TempDir dir_;
    std::string path_;
    std::unique_ptr<LvxReader> reader_;
};

}  // namespace block_test
