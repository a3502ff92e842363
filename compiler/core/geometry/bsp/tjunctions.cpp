#include "compiler/core/geometry/bsp/tjunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/vec_helpers.h"

namespace {

using Corner = std::array<float, 3>;

// The face being fixed: its fields, and corners without a fixed limit, since
// a side may take any number of corners of neighbouring faces.
struct WorkFace {
    const Face* fields;
    std::vector<Corner> corners;
};

void Push(Face* face, Face** list) {
    face->next = *list;
    *list = face;
}

void CopyCorners(const std::vector<Corner>& from, size_t first, size_t count, Face* to) {
    for (size_t i = 0; i < count; ++i)
        for (int a = 0; a < 3; ++a) to->points[i][a] = from[first + i][a];
    to->numPoints = static_cast<int32_t>(count);
}

// The unit vector from a to b.
void Direction(const Corner& a, const Corner& b, float out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = b[k] - a[k];
    VecNormalize(out);
}

// Whether the step from a to b leaves the direction d (not within 0.9999 to
// 1.00001 of it).
bool Turns(const float d[3], const Corner& a, const Corner& b) {
    float t[3];
    Direction(a, b, t);
    const float dot = DotProduct(t, d);
    return dot < 0.9999 || dot > 1.00001;
}

// Inserts the positions of the table into the sides of the face, one at a
// time, starting the walk over after each.
void InsertSideCorners(std::vector<Corner>* corners, EdgeLineTable* table) {
    // Each position of the table lands inside at most one side; a face that
    // takes more corners than that is going round in circles.
    const size_t most = corners->size() + static_cast<size_t>(table->PointCount());
    for (bool inserted = true; inserted;) {
        if (corners->size() > most) CriticalError("E103: Map size - too many edge vertices!");
        inserted = false;
        const size_t n = corners->size();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            float t1, t2;
            const int32_t line = table->FindEdge((*corners)[i].data(), (*corners)[j].data(), &t1, &t2);
            const float t = table->FirstPositionFrom(line, static_cast<double>(t1) + 0.01);
            if (t < static_cast<double>(t2) - 0.01) {
                Corner corner;
                table->PointAt(line, t, corner.data());
                corners->insert(corners->begin() + static_cast<std::ptrdiff_t>(j), corner);
                inserted = true;
                break;
            }
        }
    }
}

// Cuts parts of at most kMaxTJunctionCorners corners off the work face until
// the rest fits, pushing each part onto *list; the face itself takes the rest
// and heads the chain of the parts.
void SplitFaceForTjunc(WorkFace* work, Face* face, Face** list) {
    std::vector<Corner>& c = work->corners;
    Face* chain = nullptr;
    size_t rotations = 0;
    while (c.size() > static_cast<size_t>(kMaxTJunctionCorners)) {
        const int n = static_cast<int>(c.size());
        float d[3];

        // The run of corners in line with the side from corner n-1 to 0.
        Direction(c[0], c[static_cast<size_t>(n - 1)], d);
        int lastCorner = n - 1;
        for (; lastCorner > 0; --lastCorner)
            if (Turns(d, c[static_cast<size_t>(lastCorner)], c[static_cast<size_t>(lastCorner - 1)])) break;

        // The run of corners in line with the side from corner 0 to 1.
        Direction(c[0], c[1], d);
        int firstCorner = 1;
        for (; firstCorner < n - 1; ++firstCorner)
            if (Turns(d, c[static_cast<size_t>(firstCorner)], c[static_cast<size_t>(firstCorner + 1)])) break;

        if (firstCorner + 2 >= kMaxTJunctionCorners) {
            // Start from the next corner. Corners that all lie in one line
            // would turn forever: a face like that cannot be cut.
            if (++rotations > c.size()) CriticalError("Block %i - face can't be split", face->blockNum - 1);
            std::rotate(c.begin(), c.begin() + 1, c.end());
            continue;
        }
        rotations = 0;

        if (work->fields->nodeCopy) CriticalError("E104");
        int count;
        if (n - firstCorner <= kMaxTJunctionCorners)
            count = firstCorner + 2;
        else if (lastCorner + 2 < kMaxTJunctionCorners && n - lastCorner <= kMaxTJunctionCorners)
            count = lastCorner + 2;
        else
            count = kMaxTJunctionCorners;

        Face* part = CopyFace(*work->fields);
        CopyCorners(c, 0, static_cast<size_t>(count), part);
        part->nodeCopy = chain;
        chain = part;
        Push(part, list);
        // The rest keeps corner 0 and the corners from count-1 on.
        c.erase(c.begin() + 1, c.begin() + (count - 1));
    }
    CopyCorners(c, 0, c.size(), face);
    face->nodeCopy = chain;
    Push(face, list);
}

void CollectEdges(const BspNode* node, EdgeLineTable* table) {
    while (!node->IsLeaf()) {
        for (const Face* face = node->faces; face; face = face->next) {
            table->SetCurrentBlock(face->blockNum);
            for (int i = 0; i < face->numPoints; ++i)
                table->AddEdge(face->points[i], face->points[(i + 1) % face->numPoints]);
        }
        CollectEdges(node->children[0], table);
        node = node->children[1];
    }
}

// Puts whatever a node's fixing still holds back on the node when an error
// unwinds, so that the tree keeps owning its faces.
struct NodeFacesGuard {
    BspNode* node;
    Face*& rest;
    Face*& fixed;
    ~NodeFacesGuard() {
        for (Face** list : {&rest, &fixed}) {
            while (Face* face = *list) {
                *list = face->next;
                Push(face, &node->faces);
            }
        }
    }
};

void FixNodeFaces(BspNode* node, EdgeLineTable* table) {
    while (!node->IsLeaf()) {
        Face* rest = node->faces;
        Face* fixed = nullptr;
        node->faces = nullptr;
        {
            NodeFacesGuard guard{node, rest, fixed};
            while (Face* face = rest) {
                rest = face->next;
                face->next = nullptr;
                FixFaceEdges(face, table, &fixed);
            }
            node->faces = fixed;
            fixed = nullptr;
        }
        FixNodeFaces(node->children[0], table);
        node = node->children[1];
    }
}

}  // namespace

void FixFaceEdges(Face* face, EdgeLineTable* table, Face** list) {
    // Until it is pushed, the face belongs to no list; if an error unwinds on
    // the way it goes onto the list as it was (its corners change only on
    // the last step).
    struct PushUnlessDone {
        Face* face;
        Face** list;
        bool done = false;
        ~PushUnlessDone() {
            if (!done) Push(face, list);
        }
    } guard{face, list};

    table->SetCurrentBlock(face->blockNum);
    WorkFace work{face, {}};
    const int n = std::clamp(face->numPoints, 0, Face::kMaxPoints);
    work.corners.reserve(static_cast<size_t>(n) + 8);
    for (int i = 0; i < n; ++i)
        work.corners.push_back({face->points[i][0], face->points[i][1], face->points[i][2]});

    InsertSideCorners(&work.corners, table);

    if (work.corners.size() <= static_cast<size_t>(kMaxTJunctionCorners)) {
        CopyCorners(work.corners, 0, work.corners.size(), face);
        Push(face, list);
    } else {
        SplitFaceForTjunc(&work, face, list);
    }
    guard.done = true;
}

void FixTJunctions(BspNode* root, const BlockList* blockList) {
    if (gOptions.noTJunc) return;
    EdgeLineTable table(blockList->mins, blockList->maxs);
    table.SetCurrentBlock(0);
    CollectEdges(root, &table);
    FixNodeFaces(root, &table);
}
