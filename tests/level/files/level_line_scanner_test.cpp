#include "level/files/level_line_scanner.h"

#include <gtest/gtest.h>

#include "level/math/vec.h"

namespace {

TEST(LevelLineScanner, VectorsAreThreeRealsInParentheses) {
    LevelLineScanner s("\t(1 -2.5 3e1) ( 4\t5 6 )(7 8 9)");
    CVec3 v;
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(1.0f, -2.5f, 30.0f));
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(7.0f, 8.0f, 9.0f));
    EXPECT_TRUE(s.AtEnd());
}

TEST(LevelLineScanner, AVectorThatIsNotThereLeavesPositionAndValue) {
    for (const char* text : {"(1 2)", "(1 2 3", "1 2 3)", "(1 x 3)", "(nan 2 3)", ""}) {
        LevelLineScanner s(text);
        CVec3 v(9.0f, 9.0f, 9.0f);
        EXPECT_FALSE(s.Vector(v)) << text;
        EXPECT_EQ(s.Position(), text) << text;
        EXPECT_EQ(v, CVec3(9.0f, 9.0f, 9.0f)) << text;
    }
}

}  // namespace
