/*
 * Checks CBlockObj::HitTest, which reports whether a ray meets a block within a minimum and
 * maximum distance and, if so, how far along the ray. A table of rays against a 64-unit cube
 * centred on the origin covers face, corner and edge hits, misses and both distance limits. A
 * block with no faces is never hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/level/block_test_shapes.h"
#include "tests/level/test_level_objects.h"

namespace {

class BlockHitTest : public LevelStateTest {};

// The direction need not be unit length. The slanted case shows that distances are lengths along
// the ray: (1, 0.1, 0) reaches x = -32 after 68 along x, which is 68 * sqrt(1.01) along the ray.
CLine3 Ray(const CVec3& from, const CVec3& direction) {
    CLine3 ray;
    ray.Set(from, direction);
    return ray;
}

}  // namespace

TEST_F(BlockHitTest, RayTableOnACube) {
    std::unique_ptr<CBlockObj> cube(MakeBoxBlock(CVec3(-32, -32, -32), CVec3(32, 32, 32)));
    // The corner (-32, -32, -32) is 68 from -100 on each axis, giving sqrt(3) * 68.
    const float diagonal = std::sqrt(3.0f) * 68.0f;  // from (-100, -100, -100) to the corner
    struct Case {
        std::string what;
        CLine3 ray;
        float minDistance, maxDistance;
        bool hit;
        float distance;
    };
    // When the front face at 68 falls below a minimum of 70, the back face at 100 + 32 = 132 is
    // reported. With a minimum of -1000 from inside, the face behind at -32 wins over the face
    // ahead at 32.
    const Case cases[] = {
        {"front face", Ray({0, -100, 0}, {0, 1, 0}), 0, 1000, true, 68},
        {"top face, off centre", Ray({10, -20, 200}, {0, 0, -1}), 0, 1000, true, 168},
        {"slanted ray", Ray({-100, 0, 0}, {1, 0.1f, 0}), 0, 1000, true, 68 * std::sqrt(1.01f)},
        {"beside the cube", Ray({40, -100, 0}, {0, 1, 0}), 0, 1000, false, 0},
        {"pointing away", Ray({0, -100, 0}, {0, -1, 0}), 0, 1000, false, 0},
        {"beyond the far limit", Ray({0, -100, 0}, {0, 1, 0}), 0, 50, false, 0},
        {"short of the near limit", Ray({0, -100, 0}, {0, 1, 0}), 70, 1000, true, 132},
        {"from inside: the face ahead", Ray({0, 0, 0}, {0, 0, 1}), 0, 1000, true, 32},
        {"from inside, behind allowed", Ray({0, 0, 0}, {0, 0, 1}), -1000, 1000, true, -32},
        {"through a corner", Ray({-100, -100, -100}, {1, 1, 1}), 0, 1000, true, diagonal},
        {"along an edge", Ray({32, -100, 32}, {0, 1, 0}), 0, 1000, true, 68},
        {"onto an edge from two faces", Ray({-100, -100, 0}, {1, 1, 0}), 0, 1000, true,
         std::sqrt(2.0f) * 68.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance is preset to an unlikely value, so a hit that never writes it fails the
        // check.
        float distance = -12345.0f;
        EXPECT_EQ(cube->HitTest(c.ray, c.minDistance, c.maxDistance, distance), c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        }
    }
}

TEST_F(BlockHitTest, BlockWithoutFacesIsNeverHit) {
    CBlockObj empty;
    float distance = 0;
    EXPECT_EQ(empty.HitTest(Ray({0, -100, 0}, {0, 1, 0}), 0, 1000, distance), 0);
}
