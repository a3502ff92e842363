/*
 * Looks up texture infos in the level image with a bounds check, and derives bevel texture infos
 * from texture info 0.
 */
#include "compiler/core/textures/brush_texinfo.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/textures/texture_vectors.h"

const Texinfo& TexinfoAt(int32_t index) {
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    if (index < 0 || static_cast<size_t>(index) >= texinfos.size())
        CriticalError("Invalid texture info %d", index);
    return texinfos[static_cast<size_t>(index)];
}

int32_t BevelTexinfo(const Plane& plane) {
    // A copy, so only its axes change; FindOrAddTexinfo then returns an equal entry's index rather
    // than adding a duplicate.
    Texinfo texinfo = TexinfoAt(0);
    TextureAxisFromPlane(plane.normal, texinfo.vecs[0], texinfo.vecs[1]);
    return gLevel.textures.FindOrAddTexinfo(texinfo);
}
