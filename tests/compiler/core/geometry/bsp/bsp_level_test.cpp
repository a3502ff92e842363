// A generated level of a few hundred blocks (a closed room with boxes and
// wedges in it, overlapping freely) through CSG and both tree builds, checked
// with geometry computed here: every leaf is a non-empty convex cell whose
// contents match the blocks, and every face of the tree is marked in exactly
// the leaves that touch it on its outer side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/geometry/polygons/face_merge.h"
#include "tests/compiler/core/bsp_test_support.h"

namespace {

using Point = std::array<double, 3>;

// A convex polygon of at most 96 corners, held by value (the checks cut
// millions of them).
class Poly {
public:
    void push_back(const Point& p) {
        if (n_ < kMax) points_[n_++] = p;
    }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const Point& operator[](size_t i) const { return points_[i]; }
    Point* begin() { return points_.data(); }
    Point* end() { return points_.data() + n_; }
    const Point* begin() const { return points_.data(); }
    const Point* end() const { return points_.data() + n_; }

private:
    static constexpr size_t kMax = 96;
    std::array<Point, kMax> points_;
    size_t n_ = 0;
};

// The half-space dot(n, p) >= d.
struct HalfSpace {
    double n[3];
    double d;
};

double Dot(const double a[3], const Point& p) {
    return a[0] * p[0] + a[1] * p[1] + a[2] * p[2];
}

// Keeps the part of a convex polygon inside the half-space.
Poly Clip(const Poly& in, const HalfSpace& h) {
    Poly out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % n];
        double dp = Dot(h.n, p) - h.d, dq = Dot(h.n, q) - h.d;
        if (dp >= 0) out.push_back(p);
        if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
            double t = dp / (dp - dq);
            out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])});
        }
    }
    return out;
}

double Area(const Poly& poly) {
    double s[3] = {0, 0, 0};
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % poly.size()];
        s[0] += p[1] * q[2] - p[2] * q[1];
        s[1] += p[2] * q[0] - p[0] * q[2];
        s[2] += p[0] * q[1] - p[1] * q[0];
    }
    return 0.5 * std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
}

// A square of side 2 x size on the plane dot(n, p) = d.
Poly PlaneSquare(const double n[3], double d, double size) {
    double up[3] = {0, 0, 0};
    up[std::fabs(n[2]) > std::fabs(n[0]) && std::fabs(n[2]) > std::fabs(n[1]) ? 0 : 2] = 1;
    double k = up[0] * n[0] + up[1] * n[1] + up[2] * n[2];
    for (int a = 0; a < 3; ++a) up[a] -= k * n[a];
    double len = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    double right[3];
    for (int a = 0; a < 3; ++a) up[a] /= len;
    right[0] = up[1] * n[2] - up[2] * n[1];
    right[1] = up[2] * n[0] - up[0] * n[2];
    right[2] = up[0] * n[1] - up[1] * n[0];
    Poly square;
    const double su[4] = {1, 1, -1, -1}, sr[4] = {-1, 1, 1, -1};
    for (int c = 0; c < 4; ++c) {
        Point p;
        for (int a = 0; a < 3; ++a) p[a] = n[a] * d + size * (su[c] * up[a] + sr[c] * right[a]);
        square.push_back(p);
    }
    return square;
}

Poly FacePoly(const Face& face) {
    Poly poly;
    for (int i = 0; i < face.numPoints; ++i)
        poly.push_back({face.points[i][0], face.points[i][1], face.points[i][2]});
    return poly;
}

HalfSpace NodeSide(const BspNode& node, int side) {
    const Plane& plane = WorkingPlane(node.planeNum);
    HalfSpace h;
    for (int a = 0; a < 3; ++a) h.n[a] = side == 0 ? plane.normal[a] : -plane.normal[a];
    h.d = side == 0 ? plane.dist : -plane.dist;
    return h;
}

// A block of the level with its outward planes, for the inside test.
struct TestBlock {
    std::vector<Plane> planes;
};

bool InsideAnyBlock(const std::vector<TestBlock>& blocks, const Point& p) {
    for (const TestBlock& block : blocks) {
        bool inside = true;
        for (const Plane& plane : block.planes) {
            double n[3] = {plane.normal[0], plane.normal[1], plane.normal[2]};
            if (Dot(n, p) - plane.dist > 1e-3) {
                inside = false;
                break;
            }
        }
        if (inside) return true;
    }
    return false;
}

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    int Next(int range) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t state_;
};

// A room of 512 x 512 x 256 with walls 16 thick that overlap at the corners,
// 220 boxes and 60 wedges on the 8-unit grid inside it, often overlapping
// each other and the walls.
std::vector<TestBlock> GenerateLevel(uint32_t seed) {
    std::vector<TestBlock> blocks;
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1) {
        const float mins[3] = {x0, y0, z0}, maxs[3] = {x1, y1, z1};
        blocks.push_back({BoxPlanes(mins, maxs)});
    };
    box(0, 0, 0, 512, 512, 16);
    box(0, 0, 240, 512, 512, 256);
    box(0, 0, 0, 16, 512, 256);
    box(496, 0, 0, 512, 512, 256);
    box(0, 0, 0, 512, 16, 256);
    box(0, 496, 0, 512, 512, 256);

    Random random(seed);
    for (int i = 0; i < 220; ++i) {
        float x0 = 8.0f * (1 + random.Next(60)), y0 = 8.0f * (1 + random.Next(60));
        float z0 = 8.0f * (1 + random.Next(28));
        box(x0, y0, z0, std::min(x0 + 8.0f * (1 + random.Next(8)), 504.0f),
            std::min(y0 + 8.0f * (1 + random.Next(8)), 504.0f),
            std::min(z0 + 8.0f * (1 + random.Next(8)), 248.0f));
    }
    for (int i = 0; i < 60; ++i) {
        // A wedge rising from z0 with its slope facing up and along one of
        // four horizontal directions.
        float x0 = 8.0f * (2 + random.Next(52)), y0 = 8.0f * (2 + random.Next(52));
        float z0 = 8.0f * (2 + random.Next(20)), s = 8.0f * (2 + random.Next(7)),
              w = 8.0f * (1 + random.Next(8));
        int dir = random.Next(4);
        std::vector<Plane> planes{PlaneThrough(0, 0, -1, x0, y0, z0)};
        if (dir < 2) {
            planes.push_back(PlaneThrough(0, -1, 0, x0, y0, z0));
            planes.push_back(PlaneThrough(0, 1, 0, x0, y0 + w, z0));
            if (dir == 0) {  // high side at x0, slope facing +x
                planes.push_back(PlaneThrough(-1, 0, 0, x0, y0, z0));
                planes.push_back(PlaneThrough(1, 0, 1, x0 + s, y0, z0));
            } else {  // high side at x0 + s, slope facing -x
                planes.push_back(PlaneThrough(1, 0, 0, x0 + s, y0, z0));
                planes.push_back(PlaneThrough(-1, 0, 1, x0, y0, z0));
            }
        } else {
            planes.push_back(PlaneThrough(-1, 0, 0, x0, y0, z0));
            planes.push_back(PlaneThrough(1, 0, 0, x0 + w, y0, z0));
            if (dir == 2) {
                planes.push_back(PlaneThrough(0, -1, 0, x0, y0, z0));
                planes.push_back(PlaneThrough(0, 1, 1, x0, y0 + s, z0));
            } else {
                planes.push_back(PlaneThrough(0, 1, 0, x0, y0 + s, z0));
                planes.push_back(PlaneThrough(0, -1, 1, x0, y0, z0));
            }
        }
        blocks.push_back({planes});
    }
    return blocks;
}

struct LeafInfo {
    std::vector<HalfSpace> bounds;  // the root box and every split on the way
    std::set<const BspNode*> ancestors;
};

void CollectLeaves(const BspNode* node, std::vector<HalfSpace>* path, std::set<const BspNode*>* ancestors,
                   std::map<const BspNode*, LeafInfo>* leaves) {
    if (node->IsLeaf()) {
        (*leaves)[node] = {*path, *ancestors};
        return;
    }
    ancestors->insert(node);
    for (int side = 0; side < 2; ++side) {
        path->push_back(NodeSide(*node, side));
        CollectLeaves(node->children[side], path, ancestors, leaves);
        path->pop_back();
    }
    ancestors->erase(node);
}

// Whether a piece of a polygon is more than float noise: planes stored in
// float leave slivers about 1e-4 wide along edges that lie on slopes.
bool Significant(const Poly& poly) {
    if (poly.size() < 3) return false;
    double longest = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % poly.size()];
        longest = std::max(longest, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                              (p[2] - q[2]) * (p[2] - q[2])));
    }
    return Area(poly) > 0.01 * longest;
}

// The leaves whose closure a face's polygon overlaps with positive area on
// the face's outer side: the polygon is cut down the tree, and at a node on
// the face's own plane it goes to the side the face looks at.
void FilterFace(const BspNode* node, const Face& face, const Poly& poly, std::set<const BspNode*>* out) {
    if (!Significant(poly)) return;
    if (node->IsLeaf()) {
        out->insert(node);
        return;
    }
    if (node->planeNum == face.planeNum) {
        FilterFace(node->children[face.planeSide], face, poly, out);
        return;
    }
    FilterFace(node->children[0], face, Clip(poly, NodeSide(*node, 0)), out);
    FilterFace(node->children[1], face, Clip(poly, NodeSide(*node, 1)), out);
}

class BspLevelTest : public GeometryTest {
protected:
    BspLevelTest() : liveFaces_(LiveFaceCount()), liveNodes_(LiveBspNodeCount()) { SetTexinfoFlags({0}); }
    ~BspLevelTest() override {
        EXPECT_EQ(LiveFaceCount(), liveFaces_) << "faces leaked or freed twice";
        EXPECT_EQ(LiveBspNodeCount(), liveNodes_) << "nodes leaked";
    }

    void CheckTree(const BspNode* root, const std::vector<TestBlock>& blocks, double faceArea) {
        std::map<const BspNode*, LeafInfo> leaves;
        std::vector<HalfSpace> path;
        for (int a = 0; a < 3; ++a) {
            HalfSpace lo{{0, 0, 0}, root->mins[a]}, hi{{0, 0, 0}, -root->maxs[a]};
            lo.n[a] = 1;
            hi.n[a] = -1;
            path.push_back(lo);
            path.push_back(hi);
        }
        std::set<const BspNode*> ancestors;
        CollectLeaves(root, &path, &ancestors, &leaves);

        // Every leaf is a non-empty convex cell: the cell's corners (the
        // corners of its sides, each side cut from its plane by all other
        // bounds) have a centre strictly inside every bound.
        std::map<const Face*, std::set<const BspNode*>> markedIn;
        int solidLeaves = 0, emptyLeaves = 0;
        for (const auto& [leaf, info] : leaves) {
            Point centre{0, 0, 0};
            int corners = 0, sides = 0;
            for (size_t i = 0; i < info.bounds.size(); ++i) {
                Poly side = PlaneSquare(info.bounds[i].n, info.bounds[i].d, 100000);
                for (size_t j = 0; j < info.bounds.size() && !side.empty(); ++j)
                    if (j != i) side = Clip(side, info.bounds[j]);
                if (side.size() < 3 || Area(side) < 1e-6) continue;
                ++sides;
                for (const Point& p : side) {
                    for (int a = 0; a < 3; ++a) centre[a] += p[a];
                    ++corners;
                }
            }
            ASSERT_GE(sides, 4) << "a leaf without volume";
            for (int a = 0; a < 3; ++a) centre[a] /= corners;
            for (const HalfSpace& h : info.bounds) ASSERT_GT(Dot(h.n, centre) - h.d, 1e-3) << "a flat leaf";

            // Contents: solid exactly where the centre lies in a block.
            const bool solid = InsideAnyBlock(blocks, centre);
            EXPECT_EQ(leaf->contents, solid ? kContentsSolid : kContentsEmpty);
            (solid ? solidLeaves : emptyLeaves)++;
            if (!solid) {
                EXPECT_FALSE(leaf->markFaces.empty()) << "an empty leaf without faces";
            } else {
                EXPECT_TRUE(leaf->markFaces.empty()) << "faces never face into solid";
            }
            for (const Face* face : leaf->markFaces) markedIn[face].insert(leaf);
        }
        EXPECT_GT(solidLeaves, 50);
        EXPECT_GT(emptyLeaves, 50);

        // Every face of an inner node lies in exactly the leaves that touch
        // it on its outer side.
        double nodeArea = 0;
        int faces = 0;
        ForEachInnerNode(root, [&](const BspNode& node) {
            for (const Face* face = node.faces; face; face = face->next) {
                ++faces;
                ASSERT_EQ(face->planeNum, node.planeNum);
                nodeArea += FaceArea(*face);
                std::set<const BspNode*> expected;
                FilterFace(root, *face, FacePoly(*face), &expected);
                EXPECT_FALSE(expected.empty());
                const std::set<const BspNode*>& actual = markedIn[face];
                EXPECT_EQ(actual, expected) << "face of block " << face->blockNum - 1;
                for (const BspNode* leaf : actual) {
                    // Marked only below its own node, on its outer side.
                    EXPECT_TRUE(leaves[leaf].ancestors.count(&node));
                    EXPECT_EQ(leaf->contents, kContentsEmpty);
                }
            }
        });
        EXPECT_GT(faces, 100);
        // No face was lost on the way: the faces of the nodes cover what
        // CSG produced.
        EXPECT_NEAR(nodeArea, faceArea, 1e-3 * faceArea);
    }

    int32_t liveFaces_, liveNodes_;
};

double TotalArea(const PlaneFaceList* lists) {
    double area = 0;
    ForEachFace(lists, [&](const PlaneFaceList&, const Face& face) { area += FaceArea(face); });
    return area;
}

TEST_F(BspLevelTest, GeneratedLevelGivesConvexLeavesAndFacesInTheRightLeaves) {
    const std::vector<TestBlock> blocks = GenerateLevel(20240611);
    ASSERT_EQ(blocks.size(), 286u);
    std::vector<BlockPtr> sources;
    for (size_t i = 0; i < blocks.size(); ++i)
        sources.push_back(MakeBlock(static_cast<int32_t>(i + 1), blocks[i].planes));
    BlockPtr chain = ChainBlocks(std::move(sources));
    BlockListPtr brushes = BuildBrushes(chain.get());
    ASSERT_EQ(CountBrushes(brushes->brushes), 286);

    PlaneFaceList* lists = CsgEntityBlocks(brushes.get(), true);
    const double csgArea = TotalArea(lists);
    ASSERT_GT(csgArea, 0);

    // The first tree, by the mid-split rule.
    BspNode* first = BuildBspTree(lists, true, 0, brushes.get());
    {
        SCOPED_TRACE("mid-split tree");
        CheckTree(first, blocks, csgArea);
    }

    // The final tree, by the split-counting rule, from the recollected and
    // merged faces.
    PlaneFaceList* recollected = BspNode::RecollectFaces(first);
    EXPECT_NEAR(TotalArea(recollected), csgArea, 1e-3 * csgArea);
    MergePlaneFaces(recollected);
    EXPECT_NEAR(TotalArea(recollected), csgArea, 1e-3 * csgArea);
    BspTreePtr final(BuildBspTree(recollected, false, 0, brushes.get()));
    {
        SCOPED_TRACE("split-counting tree");
        CheckTree(final.get(), blocks, csgArea);
    }
}

}  // namespace
