#include "compiler/core/brush_texinfo.h"

#include "compiler/core/critical_error.h"
#include "compiler/core/level_image.h"
#include "compiler/core/plane.h"
#include "compiler/core/vec_helpers.h"

namespace {

// The base texture axes by face orientation: the entry whose normal is
// closest to the face normal gives the s and t axes (the first on ties, entry
// 0 when none points the same way).
struct BaseAxes {
    float normal[3];
    float s[3];
    float t[3];
};

const BaseAxes kBaseAxes[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

const BaseAxes& AxesFor(const float normal[3]) {
    int best = 0;
    float bestDot = 0.0f;
    for (int i = 0; i < 6; ++i) {
        float dot = DotProduct(normal, kBaseAxes[i].normal);
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    return kBaseAxes[best];
}

}  // namespace

const Texinfo& TexinfoAt(int32_t index) {
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    if (index < 0 || static_cast<size_t>(index) >= texinfos.size())
        CriticalError("Invalid texture info %d", index);
    return texinfos[static_cast<size_t>(index)];
}

int32_t BevelTexinfo(const Plane& plane) {
    Texinfo texinfo = TexinfoAt(0);
    const BaseAxes& axes = AxesFor(plane.normal);
    for (int i = 0; i < 3; ++i) {
        texinfo.vecs[0][i] = axes.s[i];
        texinfo.vecs[1][i] = axes.t[i];
    }
    return gLevel.textures.FindOrAddTexinfo(texinfo);
}
