// The document's material table after a load: only materials of textures
// that an archive holds are kept.

#include <algorithm>

#include "editor/document/textures/wad_texture_lookup.h"
#include "editor/document/ziv_doc.h"

int CZIVDoc::PurgeMaterials() {
    materials.erase(
        std::remove_if(materials.begin(), materials.end(),
                       [](const CMaterialEntry& entry) { return !FindWadTexture(entry.apply.name); }),
        materials.end());
    return int(materials.size());
}
