/*
 * List logic for texture sets: naming, lookup by name, list position or overall frame index,
 * ordered insertion, and the sorting of new images into plain, animated, cycling or sky textures.
 * A set owns its textures and palette: Clear and the destructor delete them, RemoveTexture hands
 * one back undeleted, and MoveFrom passes both to another set. Free functions map pixel depths to
 * archive type letters and hold the level palette override the texture code reads.
 */
#include "editor/document/textures/texture_set.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "editor/document/textures/anim_textures.h"
#include "editor/document/textures/view_palette.h"
#include "level/services/settings_records.h"

namespace {

// Null until SetTexturePalette is called; TexturePalette then falls back to the view palette.
const uint8_t* gTexturePalette = nullptr;

}  // namespace

// Example: 16 bits with mips gives 'T', without mips 'R'.
int TextureTypeLetter(int bits, int mip) {
    switch (bits) {
        case 8:
            return mip ? 'D' : 'B';
        case 16:
            return mip ? 'T' : 'R';
        case 24:
            return mip ? '\\' : 'Z';
        case 32:
            return mip ? 'd' : 'b';
        default:
            return 0;
    }
}

// Example: family 'D' accepts 'T' (16-bit, mip-mapped) but not 'R'.
bool TextureTypeInFamily(int letter, int family) {
    if (letter == family) return true;
    if (family == 'D') return letter == 'T' || letter == '\\' || letter == 'd';
    if (family == 'B') return letter == 'R' || letter == 'Z' || letter == 'b';
    return false;
}

const uint8_t* TexturePalette() {
    return gTexturePalette ? gTexturePalette : TheViewPalette().levelPalette;
}

void SetTexturePalette(const uint8_t* palette) {
    gTexturePalette = palette;
}

// --- CTextureSet

CTextureSet::~CTextureSet() {
    Clear();
}

void CTextureSet::Clear() {
    std::memset(name, 0, sizeof name);
    std::memset(paletteName, 0, sizeof paletteName);
    // delete[] matches the new[] in SetPalette.
    delete[] palette;
    palette = nullptr;
    // The textures are owned, so any pointer to them kept elsewhere, such as in gTextureSelection,
    // dangles afterwards.
    for (CTexture* texture : textures) delete texture;
    textures.clear();
    modified = 0;
}

void CTextureSet::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    // At most sizeof name - 1 bytes are copied and the memset leaves the terminator, so longer
    // text is cut to 255 characters.
    if (text) std::memcpy(name, text, strnlen(text, sizeof name - 1));
}

CTexture* CTextureSet::GetAt(int position) const {
    return position >= 0 && position < int(textures.size()) ? textures[size_t(position)] : nullptr;
}

CTexture* CTextureSet::FindByName(const char* textureName) const {
    if (!textureName) return nullptr;
    for (CTexture* texture : textures)
        if (strcasecmp(texture->name, textureName) == 0) return texture;
    return nullptr;
}

void CTextureSet::Insert(CTexture* texture, int index) {
    if (index >= 0) {
        // An index past the end is clamped, which appends.
        textures.insert(textures.begin() + std::min<ptrdiff_t>(index, ptrdiff_t(textures.size())), texture);
        return;
    }
    // Sorted insert goes before the first name not less than its own, case ignored: in ABC, DEF a
    // new "abd" lands between them, and an equal name before its twin.
    if (gSettings.session.sortTextures && !textures.empty()) {
        auto place = std::find_if(textures.begin(), textures.end(), [&](const CTexture* other) {
            return strcasecmp(other->name, texture->name) >= 0;
        });
        textures.insert(place, texture);
        return;
    }
    textures.push_back(texture);
}

CTexture* CTextureSet::AddTexture(CTexImage* image, int letter, int index) {
    if (!image) return nullptr;
    auto* plain = new CTexture;
    // The image is left empty; the caller still owns it.
    plain->MoveFrom(*image);
    plain->SetType(letter);

    CTexture* inserted = nullptr;
    const char* rest = nullptr;
    // A frame name joins the first animated texture whose name has the same remainder, else starts
    // a new animated texture.
    if (ParseAnimFrameName(plain->name, &rest) >= 0) {
        for (CTexture* texture : textures) {
            auto* animated = dynamic_cast<CAnimTexture*>(texture);
            // Only animated textures with frameMarker of at least 1 are candidates.
            if (!animated || animated->frameMarker < 1) continue;
            const char* animatedRest = nullptr;
            ParseAnimFrameName(animated->name, &animatedRest);
            if (strcasecmp(animatedRest, rest) == 0) {
                animated->AddFrame(plain);
                // Returned without Insert, so the list keeps its length and modified is not set
                // here.
                return animated;
            }
        }
        auto* animated = new CAnimTexture;
        animated->SetType(letter);
        animated->AddFrame(plain);
        inserted = animated;
    } else if (plain->name[0] == '*') {
        inserted = new CCycleTexture(plain);
    } else if (HasSkyPrefix(plain->name)) {
        // The sky texture is built from a copy of the plain one, which is then deleted.
        inserted = new CSkyTexture(*plain);
        delete plain;
    } else {
        inserted = plain;
    }
    Insert(inserted, index);
    modified = 1;
    // Shades come from the view palette once the texture is in the list.
    inserted->ComputeShades(TheViewPalette());
    return inserted;
}

CTexture* CTextureSet::RemoveTexture(CTexture* texture) {
    auto found = std::find(textures.begin(), textures.end(), texture);
    // Null or a texture not in the list returns null and leaves modified unchanged.
    if (!texture || found == textures.end()) return nullptr;
    textures.erase(found);
    modified = 1;
    return texture;
}

// Example: A (1 frame), B (3 frames), C: index 0 is A, 1 to 3 are B's frames 0 to 2, 4 is C, 5
// returns null.
CTexture* CTextureSet::GetTexture(int overallIndex) const {
    if (overallIndex < 0) return nullptr;
    for (CTexture* texture : textures) {
        const int frames = texture->GetFrameCount();
        // A single-frame texture returns itself rather than GetFrame(0).
        if (overallIndex < frames) return frames == 1 ? texture : texture->GetFrame(overallIndex);
        overallIndex -= frames;
    }
    return nullptr;
}

int CTextureSet::IndexOf(const CTexture* texture, int byFrames) const {
    if (!texture) return -1;
    int overall = 0;
    for (size_t position = 0; position < textures.size(); ++position) {
        CTexture* candidate = textures[position];
        if (!byFrames) {
            if (candidate == texture) return int(position);
            continue;
        }
        const int frames = candidate->GetFrameCount();
        // Same example backwards: B's frame 2 gives 1 + 2 = 3.
        if (frames == 1 && candidate == texture) return overall;
        for (int i = 0; i < frames; ++i)
            if (candidate->GetFrame(i) == texture) return overall + i;
        overall += frames;
    }
    return -1;
}

void CTextureSet::SetPalette(const uint8_t* colors) {
    if (!colors) return;
    // Allocated once as 768 bytes (256 RGB triples) and reused by later calls.
    if (!palette) palette = new uint8_t[768];
    std::memcpy(palette, colors, 768);
    modified = 1;
}

void CTextureSet::MoveFrom(CTextureSet& other) {
    // Without this guard Clear would delete the textures about to be taken.
    if (&other == this) return;
    Clear();
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(paletteName, other.paletteName, sizeof paletteName);
    palette = other.palette;
    // Nulled so the other's Clear below does not free the palette now owned here.
    other.palette = nullptr;
    textures = std::move(other.textures);
    // A moved-from vector is only valid, not empty, so it is cleared before other.Clear would
    // delete its entries.
    other.textures.clear();
    modified = other.modified;
    other.Clear();
}
