/*
 * Checks the CSurface face record: its defaults, how the texture and second names are cut and
 * cleaned, how the eight projection values are copied or cleared, and that Copy reproduces every
 * byte. It also checks that ClearTexture resets only the texture mapping, that DefaultFaceShading
 * picks a shading from the texture name, and that the mixed-textures marker is one shared record.
 */
#include "level/blocks/face_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A new surface has scales of 1, an albedo of 50 and every other field zero or empty; HasTexture
// answers false while the name is empty.
TEST(FaceSurfaceTest, NewSurfaceHasTheDefaults) {
    const CSurface s;
    EXPECT_STREQ(s.textureName, "");
    EXPECT_EQ(s.xOffset, 0);
    EXPECT_EQ(s.yOffset, 0);
    EXPECT_EQ(s.xScale, 1.0f);
    EXPECT_EQ(s.yScale, 1.0f);
    EXPECT_EQ(s.rotation, 0.0f);
    EXPECT_EQ(s.faceFlags, 0);
    EXPECT_EQ(s.ambient, 0.0f);
    EXPECT_EQ(s.albedo, 50.0f);
    EXPECT_STREQ(s.name2, "");
    for (float v : s.projection) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(s.textureWidth, 0);
    EXPECT_EQ(s.textureHeight, 0);
    EXPECT_FALSE(s.HasTexture());
}

// The name buffer keeps 31 characters and a terminator at index 31, so a 40-character name loses
// its last 9.
TEST(FaceSurfaceTest, TextureNamesAreCutTo31Characters) {
    CSurface s;
    const std::string longName(40, 'w');
    s.SetTexture(longName.c_str());
    EXPECT_EQ(std::string(s.textureName), longName.substr(0, 31));
    EXPECT_EQ(s.textureName[31], '\0');

    s.SetTexture(nullptr);
    EXPECT_STREQ(s.textureName, "");

    // SetTextureN copies at most n characters and never more than 31: "brick_wall_extra" with n =
    // 10 gives "brick_wall", n = 35 is still cut to 31, and n = 0 leaves the name empty.
    s.SetTextureN("brick_wall_extra", 10);
    EXPECT_STREQ(s.textureName, "brick_wall");
    s.SetTextureN(longName.c_str(), 35);
    EXPECT_EQ(std::string(s.textureName), longName.substr(0, 31));
    s.SetTextureN("abc", 0);
    EXPECT_STREQ(s.textureName, "");
}

// The second name keeps at most 15 characters, and any byte outside printable ASCII is stored as
// '?': tab, 0x7f and 0xe9 are all replaced, and the characters after them are kept.
TEST(FaceSurfaceTest, SecondNamesKeepFifteenPrintableCharacters) {
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"plain", "plain"},  {"with\ttab", "with?tab"}, {"abcdefghijklmnopqrst", "abcdefghijklmno"},
        {"del\x7f", "del?"}, {"hi\xe9gh", "hi?gh"},     {"", ""},
    };
    for (const Case& c : cases) {
        CSurface s;
        s.SetName2(c.given);
        EXPECT_STREQ(s.name2, c.stored) << c.given;
    }
    CSurface s;
    s.SetName2("x");
    // A null name clears a name that was set before, rather than leaving it as it was.
    s.SetName2(nullptr);
    EXPECT_STREQ(s.name2, "");
}

// SetExtra copies all eight floats from the array; a null pointer zeroes them all.
TEST(FaceSurfaceTest, ProjectionIsCopiedOrCleared) {
    CSurface s;
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    s.SetExtra(values);
    EXPECT_EQ(std::memcmp(s.projection, values, sizeof values), 0);
    s.SetExtra(nullptr);
    for (float v : s.projection) EXPECT_EQ(v, 0.0f);
}

TEST(FaceSurfaceTest, CopyTakesEveryField) {
    CSurface a;
    a.SetTexture("stone");
    a.xOffset = 5;
    a.yOffset = -7;
    a.xScale = 2.0f;
    a.yScale = 0.5f;
    a.rotation = 30.0f;
    a.faceFlags = kFaceSky | kFaceMirror;
    a.ambient = 12.0f;
    a.albedo = 70.0f;
    a.SetName2("second");
    const float values[8] = {1, 0, 0, 3, 0, -1, 0, 4};
    a.SetExtra(values);
    a.textureWidth = 64;
    a.textureHeight = 32;

    CSurface b;
    b.Copy(a);
    // Raw bytes are compared, so Copy must reproduce the whole record, including the unused bytes
    // after each name's terminator, and not only the field values.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(FaceSurfaceTest, ClearTextureKeepsFlagsShadingAndSecondName) {
    CSurface s;
    s.SetTexture("stone");
    s.xOffset = 5;
    s.yOffset = 6;
    s.xScale = 2.0f;
    s.yScale = 3.0f;
    s.rotation = 45.0f;
    s.faceFlags = kFaceFlat | kFaceSmooth;
    s.ambient = 10.0f;
    s.albedo = 20.0f;
    s.SetName2("keep");
    const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    s.SetExtra(values);
    s.textureWidth = 64;
    s.textureHeight = 64;

    // ClearTexture resets the name, offsets, scales, rotation, projection and texture size to
    // their defaults, but keeps the face flags, ambient, albedo and second name.
    s.ClearTexture();
    EXPECT_STREQ(s.textureName, "");
    EXPECT_EQ(s.xOffset, 0);
    EXPECT_EQ(s.yOffset, 0);
    EXPECT_EQ(s.xScale, 1.0f);
    EXPECT_EQ(s.yScale, 1.0f);
    EXPECT_EQ(s.rotation, 0.0f);
    for (float v : s.projection) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(s.textureWidth, 0);
    EXPECT_EQ(s.textureHeight, 0);
    EXPECT_EQ(s.faceFlags, kFaceFlat | kFaceSmooth);
    EXPECT_EQ(s.ambient, 10.0f);
    EXPECT_EQ(s.albedo, 20.0f);
    EXPECT_STREQ(s.name2, "keep");
}

TEST(FaceSurfaceTest, TextureNamesBringTheirShading) {
    // A leading '*' gives turbulence, and a leading "sky" in any case gives sky. Names shorter
    // than three characters, empty names and null fall back to plain shading.
    EXPECT_EQ(DefaultFaceShading("*water1"), kFaceTurbulence);
    EXPECT_EQ(DefaultFaceShading("sky_day"), kFaceSky);
    EXPECT_EQ(DefaultFaceShading("SKY"), kFaceSky);
    EXPECT_EQ(DefaultFaceShading("sk"), kFaceShaded);
    EXPECT_EQ(DefaultFaceShading("stone"), kFaceShaded);
    EXPECT_EQ(DefaultFaceShading(""), kFaceShaded);
    EXPECT_EQ(DefaultFaceShading(nullptr), kFaceShaded);
}

TEST(FaceSurfaceTest, MixedTexturesMarkerIsAWholeRecord) {
    const CSurface& marker = MixedTexturesSurface();
    EXPECT_STREQ(marker.textureName, "Multitple Textutes");
    EXPECT_STREQ(marker.textureName, kMixedTexturesMarker);
    // Everything past the name reads as a default surface.
    EXPECT_EQ(marker.xScale, 1.0f);
    EXPECT_EQ(marker.albedo, 50.0f);
    // Each call returns the same object, so there is only one marker record.
    EXPECT_EQ(&marker, &MixedTexturesSurface());
}
