// Quoted key/value records: the keys the editor takes from them, the forms
// of their values, and the map orientation turned into radians.

#include "level/imports/entity_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/math/vec.h"
#include "library/lex.h"

namespace {

// Each field starts at a value the parser would not produce (-1, 9s, a "stale" wad name), so a
// test can see whether ParseEntityKeys overwrote or cleared each output;
// MissingKeysLeaveZeroVectors relies on this to show that absent keys reset the vectors to zero
// and empty the wad list.
struct Keys {
    int result = -1;
    std::string className;
    CVec3 origin{9, 9, 9};
    CVec3 angles{9, 9, 9};
    CVec3 scale{9, 9, 9};
    std::vector<std::string> wads{"stale"};
    int nextLine = -1;  // the lexer's next line afterwards
};

// Runs ParseEntityKeys over the whole text with every output given, then records its return value
// and the lexer's line, so each test checks the complete effect of one call.
Keys Parse(const std::string& text) {
    Keys k;
    CLex lex(text.data(), long(text.size()));
    k.result = ParseEntityKeys(lex, &k.className, &k.origin, &k.angles, &k.scale, &k.wads);
    k.nextLine = lex.getLineNum();
    return k;
}

// The tolerance is absolute, 1e-6; for radian values up to about 1.6 that is a few float steps,
// enough for the degree-to-radian products below.
void ExpectNear(const CVec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

// One record holding every key the parser reads, plus a comment line and an unknown "target" key,
// neither of which may end the read.
TEST(EntityKeysTest, ReadsTheKnownKeysOfARecord) {
    const Keys k = Parse(
        "{\n"
        "\"classname\" \"Info_Player_Start\"\n"
        "// a comment\n"
        "\"origin\" \"64 -32 24.5\"\n"
        "\"angles\" \"10 20 30\"\n"
        "\"scale\" \"2 2 0.5\"\n"
        "\"target\" \"t1\"\n"
        "\"wad\" \"base.wad\"\n"
        "}\n");
    EXPECT_EQ(k.result, 1);
    // The class name comes back in lower case.
    EXPECT_EQ(k.className, "info_player_start");
    ExpectNear(k.origin, 64, -32, 24.5f);
    // Only the first angle is turned: x is (90 - 10) = 80 degrees, while y and z keep 20 and 30;
    // all three are then multiplied by 0.017453293, one degree in radians.
    ExpectNear(k.angles, 80 * 0.017453293f, 20 * 0.017453293f, 30 * 0.017453293f);
    ExpectNear(k.scale, 2, 2, 0.5f);
    EXPECT_EQ(k.wads, std::vector<std::string>{"base.wad"});
}

// A record holding only a classname still returns 1, and each output the record lacks is reset
// rather than left at its preset.
TEST(EntityKeysTest, MissingKeysLeaveZeroVectors) {
    const Keys k = Parse("{\n\"classname\" \"light\"\n}\n");
    EXPECT_EQ(k.result, 1);
    EXPECT_EQ(k.className, "light");
    EXPECT_EQ(k.origin, CVec3(0, 0, 0));
    EXPECT_EQ(k.angles, CVec3(0, 0, 0));
    EXPECT_EQ(k.scale, CVec3(0, 0, 0));
    EXPECT_TRUE(k.wads.empty());
}

// A lone "angle" value becomes the x heading as (90 - angle) degrees in radians: 90 gives 0, 0
// gives pi/2 and 180 gives -pi/2, while y and z stay zero.
TEST(EntityKeysTest, ASingleAngleIsTheHeading) {
    for (const auto& [value, heading] :
         {std::pair{"90", 0.0f}, std::pair{"0", 1.5707964f}, std::pair{"180", -1.5707964f}}) {
        const Keys k = Parse(std::string("{\n\"angle\" \"") + value + "\"\n}\n");
        EXPECT_EQ(k.result, 1);
        ExpectNear(k.angles, heading, 0, 0);
    }
}

TEST(EntityKeysTest, OnlyTheFirstLineOfAKeyCounts) {
    // The first origin cannot be used; the second one is not looked at.
    const Keys k =
        Parse("{\n\"classname\" \"one\"\n\"classname\" \"two\"\n\"origin\" \"\"\n\"origin\" \"1 2 3\"\n}\n");
    // An empty quoted value is passed over without ending the read, unlike a short list of numbers
    // in the next test but one.
    EXPECT_EQ(k.result, 1);
    EXPECT_EQ(k.className, "one");
    EXPECT_EQ(k.origin, CVec3(0, 0, 0));
}

// An unquoted value, an empty one, an unclosed quote and a missing value all leave the class name
// empty, yet the record still reads to its brace and returns 1.
TEST(EntityKeysTest, ValuesMustBeQuotedAndNotEmpty) {
    for (const char* line :
         {"\"classname\" light", "\"classname\" \"\"", "\"classname\" \"light", "\"classname\""}) {
        const Keys k = Parse(std::string("{\n") + line + "\n}\n");
        EXPECT_EQ(k.result, 1) << line;
        EXPECT_EQ(k.className, "") << line;
    }
}

// A key whose value holds fewer numbers than it needs makes the call return 0 and stops before the
// later classname line.
TEST(EntityKeysTest, NumericValuesWithTooFewNumbersStopTheReading) {
    for (const char* line : {"\"origin\" \"1 2\"", "\"scale\" \"x\"", "\"angle\" \"north\""}) {
        const Keys k = Parse(std::string("{\n") + line + "\n\"classname\" \"late\"\n}\n");
        EXPECT_EQ(k.result, 0) << line;
        EXPECT_EQ(k.className, "") << line;
    }
    // Without an output for the key, its value is not read at all.
    const std::string text = "{\n\"origin\" \"1 2\"\n\"classname\" \"late\"\n}\n";
    CLex lex(text.data(), long(text.size()));
    std::string className;
    // ParseEntityKeys accepts nullptr for the origin, angles, scale and wad outputs, and then the
    // short origin no longer stops the read.
    EXPECT_EQ(ParseEntityKeys(lex, &className, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(className, "late");
}

// Each name is trimmed of spaces; an item that is empty between semicolons, or a leading
// semicolon, ends the list, while an item of only spaces is skipped and a trailing semicolon adds
// nothing; backslashes and drive colons pass through unchanged.
TEST(EntityKeysTest, WadListsAreSplitAtSemicolons) {
    struct Case {
        const char* value;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{" a.wad ", {"a.wad"}}, Case{"a.wad; b.wad", {"a.wad", "b.wad"}},
                          Case{"a.wad;;b.wad", {"a.wad"}}, Case{";a.wad", {}},
                          Case{"a.wad; ;b.wad", {"a.wad", "b.wad"}}, Case{"a.wad;b.wad;", {"a.wad", "b.wad"}},
                          Case{"\\q\\id1\\x.wad;c:\\y.wad", {"\\q\\id1\\x.wad", "c:\\y.wad"}}}) {
        const Keys k = Parse(std::string("{\n\"wad\" \"") + c.value + "\"\n}\n");
        EXPECT_EQ(k.result, 1);
        EXPECT_EQ(k.wads, c.names) << c.value;
    }
}

TEST(EntityKeysTest, TheKeyListEndsAtANestedRecordOrTheEnd) {
    const Keys nested =
        Parse("{\n\"classname\" \"door\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 )\n}\n\"origin\" \"1 1 1\"\n}\n");
    EXPECT_EQ(nested.result, 1);
    EXPECT_EQ(nested.className, "door");
    EXPECT_EQ(nested.origin, CVec3(0, 0, 0));
    EXPECT_EQ(nested.nextLine, 3);

    // Without the closing brace, without the opening one, or with no text at all, the call returns
    // 0.
    EXPECT_EQ(Parse("{\n\"classname\" \"cut\"\n").result, 0);
    EXPECT_EQ(Parse("\"classname\" \"x\"\n}\n").result, 0);
    EXPECT_EQ(Parse("").result, 0);
}

// A key only needs to start with a known name: "classnames", "origin_x" and "wadfile" are read as
// classname, origin and wad.
TEST(EntityKeysTest, KeysAreComparedAsPrefixes) {
    const Keys k = Parse("{\n\"classnames\" \"many\"\n\"origin_x\" \"4 5 6\"\n\"wadfile\" \"w.wad\"\n}\n");
    EXPECT_EQ(k.className, "many");
    EXPECT_EQ(k.origin, CVec3(4, 5, 6));
    EXPECT_EQ(k.wads, std::vector<std::string>{"w.wad"});
}

// MapAnglesToRadians works in place; x becomes (90 - x) degrees while y and z are converted
// unchanged: 45 gives pi/4, -90 gives -pi/2, and an x of 0 gives pi/2.
TEST(EntityKeysTest, MapAnglesTurnTheHeading) {
    CVec3 a(90, 45, -90);
    MapAnglesToRadians(a);
    ExpectNear(a, 0, 0.7853982f, -1.5707964f);
    CVec3 b(0, 0, 0);
    MapAnglesToRadians(b);
    EXPECT_FLOAT_EQ(b.x, 1.5707964f);
}

}  // namespace
