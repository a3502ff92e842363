// The plug-in's exports: version and capabilities, renderer objects, and the
// configuration blob.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

std::vector<uint8_t> CurrentBlob() {
    const void* data = nullptr;
    int32_t length = 0;
    if (!ByxModule::Get().getConfig(&data, &length) || !data || length <= 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Builds the 16-byte blob the plug-in's configuration uses: four magic bytes, then version, field
// of view and shading as little-endian 32-bit words at offsets 4, 8 and 12; fov 90 becomes bytes
// 90, 0, 0, 0 at offset 8.
std::vector<uint8_t> Blob(const char* magic, int32_t version, int32_t fov, int32_t shading) {
    std::vector<uint8_t> blob(16);
    std::memcpy(blob.data(), magic, 4);
    const int32_t words[3] = {version, fov, shading};
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b) blob[size_t(4 + 4 * w + b)] = uint8_t(uint32_t(words[w]) >> (8 * b));
    return blob;
}

// The library is loaded once per test program, so a blob set in one test would carry into the
// next; TearDown puts back the defaults that TheBlobHasItsMagicVersionAndDefaults expects,
// whatever order the tests run in.
class ByxConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        const std::vector<uint8_t> defaults = Blob("BYXB", 1, 90, 1);
        ByxModule::Get().setConfig(defaults.data(), int32_t(defaults.size()));
    }
};

}  // namespace

TEST(ByxExports, TheLibraryLandsInTheProgramFolderWithItsFourExports) {
    const ByxModule& m = ByxModule::Get();
    // dlerror gives the loader's reason when BYXBase.so is not found at Path().
    ASSERT_NE(m.handle, nullptr) << dlerror();
    EXPECT_NE(m.getInfo, nullptr);
    EXPECT_NE(m.getObject, nullptr);
    EXPECT_NE(m.setConfig, nullptr);
    EXPECT_NE(m.getConfig, nullptr);
}

TEST(ByxExports, InfoAnswersAnAcceptedVersionAndDrawsBothKindsOfView) {
    int32_t info = -1, version = 0, caps = 0;
    ASSERT_NE(ByxModule::Get().getInfo(&info, &version, &caps), 0);
    // Only bits 16 to 19 of the version are checked, and they must hold 2.
    EXPECT_EQ(version & 0xF0000, 0x20000);
    EXPECT_TRUE(IsByxVersionAccepted(version));
    EXPECT_EQ(caps & (kByxCaps2D | kByxCaps3D), kByxCaps2D | kByxCaps3D);
    EXPECT_EQ(caps & kByxCapsGrid, kByxCapsGrid);  // it draws grids
    // With every out-pointer null the call still answers 1.
    EXPECT_EQ(ByxModule::Get().getInfo(nullptr, nullptr, nullptr), 1);
}

TEST(ByxExports, EveryCallGivesANewObjectWithoutADialog) {
    RendererPtr a = NewDefault(), b = NewDefault();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Properties(1), 0);
    EXPECT_EQ(a->SetInstance(nullptr), 1);
    EXPECT_EQ(a->UsesLights(), 0);
}

TEST_F(ByxConfigTest, TheBlobHasItsMagicVersionAndDefaults) {
    EXPECT_EQ(CurrentBlob(), Blob("BYXB", 1, 90, 1));
    // Without out-pointers getConfig answers 0, unlike getInfo.
    EXPECT_EQ(ByxModule::Get().getConfig(nullptr, nullptr), 0);
}

TEST_F(ByxConfigTest, ABlobSetIsTheBlobGotBack) {
    const std::vector<uint8_t> blob = Blob("BYXB", 1, 60, 0);
    EXPECT_EQ(ByxModule::Get().setConfig(blob.data(), int32_t(blob.size())), 1);
    EXPECT_EQ(CurrentBlob(), blob);
}

TEST_F(ByxConfigTest, ForeignOrDamagedBlobsAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = Blob("BYXB", 1, 75, 1);
    // The length is passed as 16 on its own, so the cases below can give a length that differs
    // from the bytes behind it.
    ASSERT_EQ(ByxModule::Get().setConfig(good.data(), 16), 1);
    const struct {
        const char* what;
        std::vector<uint8_t> blob;
        int32_t length;
    } cases[] = {
        {"magic", Blob("XXXX", 1, 60, 1), 16},
        {"version", Blob("BYXB", 2, 60, 1), 16},
        {"field of view too small", Blob("BYXB", 1, 29, 1), 16},
        {"field of view too large", Blob("BYXB", 1, 151, 1), 16},
        {"shading", Blob("BYXB", 1, 60, 2), 16},
        {"short", Blob("BYXB", 1, 60, 1), 15},
        {"negative length", Blob("BYXB", 1, 60, 1), -16},
    };
    // Each refusal must leave the 75-degree blob in place, so a failed set changes nothing; fields
    // of view 29 and 151 fall outside the accepted range while 60, 75 and 90 fall inside.
    for (const auto& c : cases) {
        EXPECT_EQ(ByxModule::Get().setConfig(c.blob.data(), c.length), 0) << c.what;
        EXPECT_EQ(CurrentBlob(), good) << c.what;
    }
    EXPECT_EQ(ByxModule::Get().setConfig(nullptr, 16), 0);
    EXPECT_EQ(CurrentBlob(), good);
}

TEST_F(ByxConfigTest, TheFieldOfViewShapesTheThreeDProjection) {
    TestSurface surface(100, 100, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode3D);
    ASSERT_TRUE(view);
    view->SetCamera(CVec3(0, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
    // A point 100 ahead and 50 to the right: at 90 degrees it lands half way
    // to the right border, at 60 degrees further out.
    int x = 0, y = 0;
    // At 90 degrees the half angle has tangent 1, so 50 right at depth 100 is half of the
    // half-width 50: x = 50 + 25 = 75, and y stays at the centre row 50.
    ASSERT_EQ(view->Project(CVec3(50, 0, 0), &x, &y), 1);
    EXPECT_EQ(x, 75);
    EXPECT_EQ(y, 50);
    const std::vector<uint8_t> narrow = Blob("BYXB", 1, 60, 1);
    ASSERT_EQ(ByxModule::Get().setConfig(narrow.data(), 16), 1);
    ASSERT_EQ(view->Project(CVec3(50, 0, 0), &x, &y), 1);
    // The view made before setConfig projects with the new angle: 50 / tan 30 x 0.5 is about 43.3,
    // rounded down after adding 0.5 to 43, so x = 93.
    EXPECT_EQ(x, 50 + int(50.0 / std::tan(30.0 * 3.14159265 / 180.0) * 0.5 + 0.5));
}
