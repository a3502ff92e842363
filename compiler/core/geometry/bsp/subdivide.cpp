#include "compiler/core/geometry/bsp/subdivide.h"

#include <cmath>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/face_split.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/run/options.h"
#include "compiler/core/textures/brush_texinfo.h"

namespace {

// The cuts since the last reset, counted in the order of the serial walk
// (a piece of a tree built on another worker hands its cuts on with its log).
int32_t gSubdivisions = 0;
// The cuts of the piece of work running on this thread since its
// SubdivisionPieceScope began: a piece that alone passes the limit need not
// go on, since the cuts in order have passed it before.
thread_local int32_t tPieceSubdivisions = 0;

// The most cuts one tree build may make: as many pieces as the 64 lightmap
// pages hold lightmap blocks of the smallest size (2 x 2 texels, 4 x 4 with
// the border), and 26 times the count that W066 warns about. A grid that
// asks for more (a -subdivide a little above 16 asks for millions on an
// ordinary level) would keep the compile busy for hours.
constexpr int32_t kMaxSubdivisions = 262144;

[[noreturn]] void TooFine() {
    CriticalError(" \n-subdivide %d cuts the surfaces too finely\n", static_cast<int>(gOptions.subdivide));
}

void AddSubdivisions(int32_t cuts) {
    for (; cuts > 0; --cuts) {
        if (gSubdivisions >= kMaxSubdivisions) TooFine();
        ++gSubdivisions;
    }
}

void CountSubdivision() {
    DeferredLog::Steps(&AddSubdivisions);
    if (DeferredLog::Active() && ++tPieceSubdivisions > kMaxSubdivisions) TooFine();
}

}  // namespace

void SubdivideFace(Face* face, Face** link, int32_t hull) {
    if (hull != 0) return;
    const Texinfo& texinfo = TexinfoAt(face->texinfo);
    if (texinfo.flags & kTexinfoNoLightmap) return;

    const float zoom = gOptions.zoomLevel;
    const float size = static_cast<float>(gOptions.subdivide) * zoom;
    const float step = static_cast<float>(gOptions.subdivide - 16) * zoom;
    for (int axis = 0; axis < 2; ++axis) {
        const float* vec = texinfo.vecs[axis];
        for (;;) {
            float mins = 9999999.0f, maxs = -9999999.0f;
            for (int i = 0; i < face->numPoints; ++i) {
                float v = DotProduct(face->points[i], vec);
                if (v < mins) mins = v;
                if (v > maxs) maxs = v;
            }
            if (maxs - mins <= size) break;

            // A grid step of 0 or less never gets past mins.
            if (!(step > 0.0f)) TooFine();
            CountSubdivision();
            // The first grid line above mins, unless that leaves a strip of
            // 8 units or less.
            float g = std::floor((mins + step) / step) * step;
            if (mins + 8.0f * zoom > g) g += step;
            Plane plane;
            for (int a = 0; a < 3; ++a) plane.normal[a] = vec[a];
            const float length = VecNormalize(plane.normal);
            plane.dist = g / length;
            plane.ClassifyType();

            // Unlinked while it is cut, so that the list stays whole if the
            // cut fails.
            Face* next = face->next;
            *link = next;
            Face *front = nullptr, *back = nullptr;
            SplitFace(face, plane, &front, &back);
            if (!front || !back) {
                FreeFace(front);
                FreeFace(back);
                CriticalError("E097");
            }
            *link = back;
            back->next = front;
            front->next = next;
            face = back;
        }
    }
}

void SubdivideFaceList(Face** head, int32_t hull) {
    for (Face** link = head; *link; link = &(*link)->next) SubdivideFace(*link, link, hull);
}

int32_t SubdivisionCount() {
    return gSubdivisions;
}

void ResetSubdivisionCount() {
    gSubdivisions = 0;
}

SubdivisionPieceScope::SubdivisionPieceScope() : outer_(std::exchange(tPieceSubdivisions, 0)) {}

SubdivisionPieceScope::~SubdivisionPieceScope() {
    tPieceSubdivisions = outer_;
}
