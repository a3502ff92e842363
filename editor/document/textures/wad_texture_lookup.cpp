/*
 * Resolves texture names against the open document's archive entries and then its default set,
 * copies textures frame by frame into another set, and plugs the lookup into the level model's
 * callback table. Both callbacks go through FindWadTexture, so the model sees the same search
 * order the editor uses.
 */
#include "editor/document/textures/wad_texture_lookup.h"

#include <strings.h>

#include <memory>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/ziv_doc.h"
#include "level/services/model_callbacks.h"

CTexture* FindWadTexture(const char* name) {
    CZIVDoc* doc = ZivDocument();
    if (!name || !*name || !doc) return nullptr;
    // An entry without a texture set is skipped rather than ending the search, so a later archive
    // can still supply the name.
    for (const std::unique_ptr<CWadEntry>& entry : doc->wads)
        if (CBrowserTextureSet* set = entry->GetTextureSet())
            if (CTexture* found = set->FindByName(name)) return found;
    return doc->defaultSet ? doc->defaultSet->FindByName(name) : nullptr;
}

CTexture* CopyTextureInto(CTexture* texture, CTextureSet& set) {
    if (!texture) return nullptr;
    CTexture* last = nullptr;
    const int frames = texture->GetFrameCount();
    for (int i = 0; i < frames; ++i) {
        CTexture* frame = texture->GetFrame(i);
        // A missing frame is skipped, so a texture whose frames are all missing gives null even
        // though it is not null itself.
        if (!frame) continue;
        CTexImage copy;
        copy.CopyFrom(*frame);
        // The set receives the address of a local that is destroyed at the end of this iteration;
        // the result is what AddTexture returned for the last frame present.
        last = set.AddTexture(&copy, frame->typeLetter, -1);
    }
    return last;
}

namespace {

const ITextureEntry* FindTextureEntry(const char* name) {
    return FindWadTexture(name);
}

int TextureRenderInfo(const char* name, uint32_t* outHandle, const uint8_t** outDisplay) {
    // Both outputs are cleared first so a miss leaves them at 0 and null; either pointer may be
    // null to skip that output.
    if (outHandle) *outHandle = 0;
    if (outDisplay) *outDisplay = nullptr;
    const CTexture* texture = FindWadTexture(name);
    if (!texture) return 0;
    if (outHandle) *outHandle = texture->rendererHandle;
    if (outDisplay) *outDisplay = texture->shades;
    return 1;
}

}  // namespace

// Until this runs, the level model's two callbacks keep whatever they held.
void InstallTextureModelCallbacks() {
    ModelCallbacks.FindTexture = &FindTextureEntry;
    ModelCallbacks.GetTextureRenderInfo = &TextureRenderInfo;
}
