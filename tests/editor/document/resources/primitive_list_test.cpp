// The primitives list: names found as the Add Primitive popup lists them,
// primitives read and built, and malformed entries refused with the reason.

#include "editor/document/resources/primitive_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "level/blocks/block_object.h"
#include "tests/level/block_test_shapes.h"
#include "tests/support/file_bytes.h"

namespace {

// A pyramid 64 units wide: the base square and four sloping sides.
const char kPyramid[] =
    "@Pyramid\r\n"
    "5 5\r\n"
    "-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0 32\r\n"
    "4 0 1 2 3 (0.000000 0.000000 -32.000000) (0.000000 0.000000 -1.000000) 32.000000\r\n"
    "3 4 1 0 (0.0 -21.333333 -10.666667) (0.0 -0.894427 0.447214) 14.310835\r\n"
    "3 4 2 1 (21.333333 0.0 -10.666667) (0.894427 0.0 0.447214) 14.310835\r\n"
    "3 4 3 2 (0.0 21.333333 -10.666667) (0.0 0.894427 0.447214) 14.310835\n"
    "3 4 0 3 (-21.333333 0.0 -10.666667) (-0.894427 0.0 0.447214) 14.310835\n";

// `at` carries the scan position from one call to the next. `start` and `length` mark the span of
// the named primitive, which this helper ignores.
std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0, start = 0, length = 0;
    std::string name;
    while (NextPrimitiveName(text.data(), text.size(), at, name, start, length)) names.push_back(name);
    return names;
}

// Spaces around a name are trimmed, and a second '@' on the same line starts a new name, so
// "@Box@Ramp" yields two. A 128-character name is skipped while the same name one character
// shorter is kept.
TEST(PrimitiveList, NamesRunToTheLineEndOrTheNextAtSign) {
    const std::string longName(128, 'x');
    const std::string text =
        "comment before\n@ Cone \n1 2\n@Box@Ramp\n@" + longName + "\n5 5\n@" + longName.substr(1) + "\n";
    EXPECT_EQ(Names(text), (std::vector<std::string>{"Cone", "Box", "Ramp", longName.substr(1)}))
        << "a name of 128 characters does not count";
    EXPECT_TRUE(Names("no primitives here").empty());
}

// Each face line holds a corner count, the corner indexes, a plane point, a normal and d. The
// pyramid mixes "\r\n" and "\n" line ends and must still parse.
TEST(PrimitiveList, AValidPrimitiveBuildsABlock) {
    PrimitiveShape shape;
    std::string error;
    // sizeof counts the closing NUL, so one is taken off to pass only the text.
    ASSERT_TRUE(ParsePrimitive(kPyramid, sizeof kPyramid - 1, shape, error)) << error;
    ASSERT_EQ(shape.vertices.size(), 5u);
    ASSERT_EQ(shape.faces.size(), 5u);
    // The second face runs through corners 4, 1 and 0 in file order.
    EXPECT_EQ(shape.faces[1], (std::vector<int32_t>{4, 1, 0}));
    EXPECT_EQ(shape.planes[0].point, CVec3(0, 0, -32));
    EXPECT_EQ(shape.planes[0].normal, CVec3(0, 0, -1));
    EXPECT_FLOAT_EQ(shape.planes[1].d, 14.310835f);
    std::unique_ptr<CBlockObj> block(BuildPrimitiveBlock(shape, error));
    ASSERT_TRUE(block) << error;
    EXPECT_EQ(block->faces.size(), 5u);
    EXPECT_TRUE(FaceRingsFollowPlanes(*block));
}

// Each case breaks the text at one point, and the error must contain the given phrase. "5 5" with
// 14 numbers wants 15 coordinates. Base plus three sides leave face index 4 of 5 missing. Corner 5
// names no vertex of 0..4, and two corners fall below the count range of 3 to 32.
TEST(PrimitiveList, MalformedPrimitivesAreRefusedWithTheReason) {
    const std::string counts = "@P\n5 5\n";
    const std::string vertices = "-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0 32\n";
    const std::string base = "4 0 1 2 3 (0 0 -32) (0 0 -1) 32\n";
    const std::string sides =
        "3 4 1 0 (0 -21 -10) (0 -0.89 0.44) 14.3\n3 4 2 1 (21 0 -10) (0.89 0 0.44) 14.3\n"
        "3 4 3 2 (0 21 -10) (0 0.89 0.44) 14.3\n";
    const std::string last = "3 4 0 3 (-21 0 -10) (-0.89 0 0.44) 14.3\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no counts", "@P\n", "counts are missing"},
        {"one count", "@P\n5\n" + vertices, "two counts expected"},
        {"a count that is no number", "@P\n5 x\n" + vertices, "two counts expected"},
        {"too few faces for a block", "@P\n5 3\n" + vertices + base, "make no block"},
        {"negative vertex count", "@P\n-5 5\n" + vertices, "make no block"},
        {"no vertex line", counts, "vertex line is missing"},
        {"fewer than 3 x V numbers", counts + "-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0\n" + base,
         "15 coordinates expected"},
        {"a coordinate with a letter", counts + "-32 -32 -32 32 -32 -32 32 32 -32 -32 32 -32 0 0 3z\n" + base,
         "15 coordinates expected"},
        {"a face line missing", counts + vertices + base + sides, "face 4 of 5 is missing"},
        {"six plane numbers", counts + vertices + base + sides + "3 4 0 3 (-21 0 -10) (-0.89 0 0.44)\n",
         "seven numbers"},
        {"corner index beyond the vertices",
         counts + vertices + base + sides + "3 4 0 5 (-21 0 -10) (-1 0 0) 1\n", "corner 5 is no vertex"},
        {"negative corner index", counts + vertices + base + sides + "3 4 0 -1 (-21 0 -10) (-1 0 0) 1\n",
         "corner -1 is no vertex"},
        {"too few corners", counts + vertices + base + sides + "2 4 0 (-21 0 -10) (-1 0 0) 1\n",
         "corner count of 3 to 32"},
        {"too few corner indexes", counts + vertices + base + sides + "3 4 0\n", "3 corner indexes expected"},
    };
    for (const Case& c : cases) {
        PrimitiveShape shape;
        std::string error;
        EXPECT_FALSE(ParsePrimitive(c.text.data(), c.text.size(), shape, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // The complete text reads.
    const std::string whole = counts + vertices + base + sides + last;
    PrimitiveShape shape;
    std::string error;
    EXPECT_TRUE(ParsePrimitive(whole.data(), whole.size(), shape, error)) << error;
}

// Parsing accepts four faces that use only vertices 0 to 2. Face 3 is then cut to two corners, and
// building must refuse it and give "no block" in the reason.
TEST(PrimitiveList, FacesThatMakeNoBlockAreRefused) {
    // Four faces naming only three distinct vertices of a flat square.
    const std::string text =
        "@Flat\n4 4\n0 0 0 1 0 0 1 1 0 0 1 0\n3 0 1 2 (0 0 0) (0 0 1) 0\n3 0 1 2 (0 0 0) (0 0 1) 0\n"
        "3 0 1 2 (0 0 0) (0 0 1) 0\n3 0 0 0 (0 0 0) (0 0 1) 0\n";
    PrimitiveShape shape;
    std::string error;
    ASSERT_TRUE(ParsePrimitive(text.data(), text.size(), shape, error)) << error;
    shape.faces[3] = {0, 1};
    EXPECT_EQ(BuildPrimitiveBlock(shape, error), nullptr);
    EXPECT_NE(error.find("no block"), std::string::npos) << error;
}

TEST(PrimitiveList, TheShippedListBuildsEveryPrimitive) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    ASSERT_TRUE(data);
    // The shipped list lies two folders above ZIV_TEST_DATA, under data/zivs.
    const std::string text = testing_support::ReadText(
        (std::filesystem::path(data).parent_path().parent_path() / "data/zivs/ziv.prm").string());
    size_t at = 0, start = 0, length = 0;
    std::string name;
    std::vector<std::string> names;
    while (NextPrimitiveName(text.data(), text.size(), at, name, start, length)) {
        names.push_back(name);
        PrimitiveShape shape;
        std::string error;
        // Only the span [start, start + length) that NextPrimitiveName reported is parsed, so each
        // primitive is read apart from its neighbours.
        ASSERT_TRUE(ParsePrimitive(text.data() + start, length, shape, error)) << name << ": " << error;
        std::unique_ptr<CBlockObj> block(BuildPrimitiveBlock(shape, error));
        ASSERT_TRUE(block) << name << ": " << error;
        EXPECT_TRUE(FaceRingsFollowPlanes(*block)) << name;
    }
    // The four names must appear in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"Wedge", "Pyramid", "Prism", "Octagonal column"}));
}

// Hostile lists: the pyramid with bytes changed, dropped and repeated (fixed
// seed). Every result is a refusal with a reason or a shape whose corners
// all name vertices; a block made from it is one the block accepts.
TEST(PrimitiveList, MangledListsNeverGiveABadShape) {
    // A fixed seed makes every run apply the same edits.
    std::mt19937 random(3411);
    const std::string original(kPyramid);
    // The alphabet holds the characters the format uses, plus 'x'; sizeof minus one keeps the
    // closing NUL out of the picks.
    const char alphabet[] = "0123456789-. ()@\n\t\rx";
    int refused = 0, built = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        const int edits = 1 + int(random() % 4);
        // Edits stop once the text is empty, since `random() % text.size()` would then divide by
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = alphabet[random() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    // Erasing past the end only shortens the text, so a cut near the end stays in
                    // range.
                    text.erase(at, 1 + random() % 8);
                    break;
                default:
                    // A run of up to 16 bytes is copied back in at its own place, so a stretch of
                    // the text repeats.
                    text.insert(at, text.substr(at, 1 + random() % 16));
                    break;
            }
        }
        size_t position = 0, start = 0, length = 0;
        std::string name;
        while (NextPrimitiveName(text.data(), text.size(), position, name, start, length)) {
            // The reported span must lie inside the mangled text before it is parsed.
            ASSERT_LE(start + length, text.size());
            PrimitiveShape shape;
            std::string error;
            if (!ParsePrimitive(text.data() + start, length, shape, error)) {
                EXPECT_FALSE(error.empty());
                ++refused;
                continue;
            }
            for (const auto& face : shape.faces)
                for (int32_t corner : face) ASSERT_LT(size_t(corner), shape.vertices.size());
            std::unique_ptr<CBlockObj> block(BuildPrimitiveBlock(shape, error));
            if (block) {
                EXPECT_TRUE(block->FacesWithinLimits());
                ++built;
            }
        }
    }
    // Both outcomes must occur at least once, so the seed really tests both the refusal path and
    // the build path.
    EXPECT_GT(refused, 0);
    EXPECT_GT(built, 0);
}

}  // namespace
