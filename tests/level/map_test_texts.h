/*
 * Builds, as strings, the hand-made inputs for the reader tests and fuzz seeds, together with the
 * level sources those inputs should turn into. BoxFaces produces the six three-point face lines of
 * an axis-aligned box. SmallMap and SmallDump assemble a brush map and a text dump from those
 * lines and fixed record lines, and SmallMapAsSource and SmallDumpAsSource give their expected
 * level sources. In each expected source the blocks are centred on the origin, and their objects
 * are placed at the old centres. For example, the pillar 84..116 x 34..66 x 0..128 becomes the
 * block -16..16 x -16..16 x -64..64 in object 1 at (100, 50, 64).
 */
#pragma once
// Brush maps and text dumps for the reader tests and the fuzz seeds,
// written by hand line by line: a small level as a brush map and as a text
// dump, and the level sources they stand for. Only the standard library is
// used.

#include <string>
#include <vector>

namespace map_test {

// Every line ends with a newline, the last one too, and an empty list gives an empty string.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

inline void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

inline std::string Num(int v) {
    return std::to_string(v);
}

// The six faces of the box lo..hi as three-point face lines, each point on
// its face's plane and in the order that makes the plane face outwards;
// tail (a texture and its mapping, or nothing) follows each line.
inline std::vector<std::string> BoxFaces(const int lo[3], const int hi[3], const std::string& tail,
                                         const std::string& indent = "") {
    // Formats a point as "( x y z )", with spaces inside the parentheses.
    auto point = [](int x, int y, int z) { return "( " + Num(x) + " " + Num(y) + " " + Num(z) + " )"; };
    // An empty tail adds nothing, not even a space.
    const std::string end = tail.empty() ? "" : " " + tail;
    // Only the face's own coordinate comes from the box. The other two are 0 or 500, which span
    // the plane whatever the box's extent. So the low x face of the pillar is (84 0 0), (84 500
    // 0), (84 0 500).
    return {indent + point(lo[0], 0, 0) + " " + point(lo[0], 500, 0) + " " + point(lo[0], 0, 500) + end,
            indent + point(hi[0], 0, 0) + " " + point(hi[0], 0, 500) + " " + point(hi[0], 500, 0) + end,
            indent + point(0, lo[1], 0) + " " + point(0, lo[1], 500) + " " + point(500, lo[1], 0) + end,
            indent + point(0, hi[1], 0) + " " + point(500, hi[1], 0) + " " + point(0, hi[1], 500) + end,
            indent + point(0, 0, lo[2]) + " " + point(500, 0, lo[2]) + " " + point(0, 500, lo[2]) + end,
            indent + point(0, 0, hi[2]) + " " + point(0, 500, hi[2]) + " " + point(500, 0, hi[2]) + end};
}

inline constexpr int kPillarLo[3] = {84, 34, 0}, kPillarHi[3] = {116, 66, 128};
inline constexpr int kSlabLo[3] = {200, -8, 0}, kSlabHi[3] = {232, 8, 64};

// A world with two brushes (one textured), a light and a player start.
inline std::vector<std::string> SmallMap() {
    // The worldspawn record carries a WAD list of two names separated by "; ".
    std::vector<std::string> lines = {"// hand-made brush map", "{", "\"classname\" \"worldspawn\"",
                                      "\"wad\" \"base.wad; extra.wad\"", "{"};
    Append(lines, BoxFaces(kPillarLo, kPillarHi, "stone1 8 -4 15 0.5 2"));
    lines.push_back("}");
    lines.push_back("{");
    Append(lines, BoxFaces(kSlabLo, kSlabHi, ""));
    // The light has an origin only. The player start has an origin and angle "0".
    Append(lines, {"}", "}", "{", "\"classname\" \"light\"", "\"origin\" \"64 32 96\"", "}", "", "{",
                   "\"classname\" \"info_player_start\"", "\"origin\" \"16 16 24\"", "\"angle\" \"0\"", "}"});
    return lines;
}

// The same level as a level source: the blocks centred, their objects
// placed at the centres.
inline std::vector<std::string> SmallMapAsSource() {
    // These extents are half of each box's size around its centre. The slab 200..232 x -8..8 x
    // 0..64 becomes -16..16 x -8..8 x -32..32 at (216, 0, 32).
    const int pillarLo[3] = {-16, -16, -64}, pillarHi[3] = {16, 16, 64};
    const int slabLo[3] = {-16, -8, -32}, slabHi[3] = {16, 8, 32};
    // There are three entities: the level record, the light and the start. Five objects: the root
    // plus one per block and entity.
    std::vector<std::string> lines = {"// LVX2", "blocks 2", "entities 3", "objects 5", "block 0 {"};
    Append(lines, BoxFaces(pillarLo, pillarHi, "stone1 8 -4 15 0.5 2", "\t"));
    Append(lines, {"}", "block 1 {"});
    Append(lines, BoxFaces(slabLo, slabHi, "", "\t"));
    // The map's angle "0" stands as rotation 1.5707964 in object 4.
    Append(lines, {"}",
                   "level 0 {",
                   "}",
                   "light 1 {",
                   "}",
                   "start 2 {   // info_player_start",
                   "}",
                   "object 0 {  // Root",
                   "\t(0 0 0) (0 0 0) (1 1 1)",
                   "\tobject 1, 2, 3, 4",
                   "\tlevel 0",
                   "}",
                   "object 1 {",
                   "\t(100 50 64) (0 0 0) (1 1 1)",
                   "\tblock 0",
                   "}",
                   "object 2 {",
                   "\t(216 0 32) (0 0 0) (1 1 1)",
                   "\tblock 1",
                   "}",
                   "object 3 {",
                   "\t(64 32 96) (0 0 0) (1 1 1)",
                   "\tlight 1",
                   "}",
                   "object 4 {",
                   "\t(16 16 24) (1.5707964 0 0) (1 1 1)",
                   "\tstart 2",
                   "}"});
    return lines;
}

inline constexpr int kCentredPillarLo[3] = {-16, -16, -64}, kCentredPillarHi[3] = {16, 16, 64};

// The slab -16..16 x -8..8 x -32..32 in the vertex-list form.
inline std::vector<std::string> SlabVertexBody() {
    // Unlike the level-source bodies, these lines carry no tab indent. Only the first face has a
    // texture and mapping.
    return {"vertices 8",
            "faces 6",
            "-16 -8 -32   -16 -8 32   -16 8 -32",
            "-16 8 32   16 -8 -32   16 -8 32",
            "16 8 -32   16 8 32",
            "4  1 0 2 3 : brick 0 0 0 1 1 : 0 0 50 ndef",
            "4  4 5 7 6",
            "4  0 1 5 4",
            "4  3 2 6 7",
            "4  2 0 4 6",
            "4  1 3 7 5"};
}

// Records by number, brushes in both forms, entities of two classes, and
// the counts behind comment marks and in another case.
inline std::vector<std::string> SmallDump() {
    // The brush count hides behind a comment mark, and the object count is in upper case. The
    // child list is spaced unevenly. Object 2 gives its orientation in degrees, and object 4 gives
    // its orientation in radians.
    std::vector<std::string> lines = {"// text dump of a small level",
                                      "// Brushes: 2",
                                      "Entities: 2",
                                      "OBJECTS: 5",
                                      "",
                                      "{ // Object 0",
                                      "Position: (0, 0, 0)",
                                      "Orientation: (0, 0, 0)",
                                      "Scale: (1, 1, 1)",
                                      "Objects: 1, 2,3 , 4",
                                      "}",
                                      "{ // Object 1",
                                      "Position: (100, 50, 64)",
                                      "Brush: 0",
                                      "}",
                                      "{ // Object 2",
                                      "Position: (216, 0, 32)",
                                      "Orientation (deg): (90, 0, 0)",
                                      "Scale: (2, 1, 0.5)",
                                      "Brush: 1",
                                      "}",
                                      "{ // Object 3",
                                      "Position: (64, 32, 96)",
                                      "Entity: 0",
                                      "}",
                                      "{ // Object 4",
                                      "Position: (16, 16, 24)",
                                      "Orientation (rad): (1, 0, 0)",
                                      "Entity: 1",
                                      "}",
                                      "{ // Brush 0"};
    Append(lines, BoxFaces(kCentredPillarLo, kCentredPillarHi, "stone1 8 -4 15 0.5 2"));
    lines.push_back("}");
    lines.push_back("{ // Brush 1");
    // Brush 0 uses the three-point form, and brush 1 uses the vertex-list form.
    Append(lines, SlabVertexBody());
    // Entity 0 is the light, and entity 1 is the player start with no origin.
    Append(lines, {"}", "{ // Entity 0", "\"classname\" \"light\"", "\"origin\" \"1 2 3\"", "}",
                   "{ // Entity 1", "\"classname\" \"info_player_start\"", "}"});
    return lines;
}

// The expected source for SmallDump. Object 2's 90 degrees appear as 1.570796, object 4's 1 radian
// stays 1, and the scale (2, 1, 0.5) is kept. Object 3 stands at its Position, 64 32 96.
inline std::vector<std::string> SmallDumpAsSource() {
    std::vector<std::string> lines = {"// LVX2", "blocks 2", "entities 3", "objects 5",
                                      "block 0 {   // Brush"};
    Append(lines, BoxFaces(kCentredPillarLo, kCentredPillarHi, "stone1 8 -4 15 0.5 2", "\t"));
    Append(lines, {"}", "block 1 {   // Brush"});
    Append(lines, SlabVertexBody());
    Append(lines, {"}",
                   "level 0 {",
                   "}",
                   "light 1 {",
                   "}",
                   "start 2 {   // info_player_start",
                   "}",
                   "object 0 {",
                   "\t(0 0 0) (0 0 0) (1 1 1)",
                   "\tobject 1, 2, 3, 4",
                   "\tlevel 0",
                   "}",
                   "object 1 {",
                   "\t(100 50 64) (0 0 0) (1 1 1)",
                   "\tblock 0",
                   "}",
                   "object 2 {",
                   "\t(216 0 32) (1.570796 0 0) (2 1 0.5)",
                   "\tblock 1",
                   "}",
                   "object 3 {",
                   "\t(64 32 96) (0 0 0) (1 1 1)",
                   "\tlight 1",
                   "}",
                   "object 4 {",
                   "\t(16 16 24) (1 0 0) (1 1 1)",
                   "\tstart 2",
                   "}"});
    return lines;
}

}  // namespace map_test
