/*
 * Changes which textures a CTextureSet holds and what they are named. Adding prepares a texture's
 * display with the texture palette and hands it to the 3-D renderer. Removing passes the texture
 * and its frames to ForgetTexture and takes the texture's renderer handle back before the set
 * drops it. Renaming builds on both: a texture whose SetName returns nonzero is removed, and its
 * frames are added again from its old index.
 */
#include "editor/document/textures/texture_set_edits.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "editor/document/string_ids.h"
#include "editor/document/textures/renderer_textures.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"

namespace {

// The extension and one more character are cut only when the extension is shorter than the name.
// With a file name "brick.bmp" and extension "bmp", 9 - 3 - 1 = 5 leaves "brick"; the result is
// then capped at kTexNameSize - 1 characters.
std::string BaseNameOf(const char* pathOrName) {
    const fname_t file(pathOrName ? pathOrName : "");
    std::string name = file.GetFileName() ? file.GetFileName() : "";
    if (const char* ext = file.GetExt(); ext && *ext && name.size() > std::strlen(ext))
        name.resize(name.size() - std::strlen(ext) - 1);
    if (name.size() > size_t(kTexNameSize - 1)) name.resize(size_t(kTexNameSize - 1));
    return name;
}

bool HoldsImage(const CTextureSet& set, const CTexImage* image) {
    for (CTexture* texture : set.textures) {
        if (texture == image) return true;
        for (int i = 0; i < texture->GetFrameCount(); ++i)
            if (texture->GetFrame(i) == image) return true;
    }
    return false;
}

}  // namespace

// A null set gives 0 with no message. Names match without regard to case, and the first texture
// whose own name or a frame's name matches ends the scan.
int CheckTextureNameFree(const char* pathOrName, CTextureSet* set) {
    if (!set) return 0;
    const std::string name = BaseNameOf(pathOrName);
    for (CTexture* texture : set->textures) {
        const int frames = texture->GetFrameCount();
        bool taken = strcasecmp(texture->GetName(), name.c_str()) == 0;
        for (int i = 0; i < frames && !taken; ++i)
            if (CTexture* frame = texture->GetFrame(i))
                taken = strcasecmp(frame->GetName(), name.c_str()) == 0;
        if (taken) {
            MessageBoxId(kStrDoubleName, name.c_str());
            return 0;
        }
    }
    return 1;
}

int AddTextureToSet(CTexImage* image, int letter, CTextureSet* set, int index) {
    // An image the set already holds is refused, so one image object never enters the set twice.
    if (!image || !set || HoldsImage(*set, image)) return 0;
    CTexture* texture = set->AddTexture(image, letter, index);
    if (!texture) return 0;
    texture->PrepareDisplay(TexturePalette());
    if (!texture->rendererHandle) HandTextureToRenderer(*texture, GetRenderer3D());
    return 1;
}

int RemoveTextureFromSet(CTexture* texture, CTextureSet* set, CTexture** removed) {
    if (removed) *removed = nullptr;
    if (!texture || !set || set->IndexOf(texture, 0) < 0) return 0;
    ForgetTexture(texture);
    for (int i = 0; i < texture->GetFrameCount(); ++i)
        if (CTexture* frame = texture->GetFrame(i); frame && frame != texture) ForgetTexture(frame);
    TakeTextureFromRenderer(*texture, GetRenderer3D());
    set->RemoveTexture(texture);
    // With a removed pointer the caller owns the texture; without one it is deleted here.
    if (removed)
        *removed = texture;
    else
        delete texture;
    return 1;
}

int RenameTexture(CTexture* texture, CTextureSet* set, const char* newName) {
    if (!texture || !set || !newName || !*newName) return 0;
    const int position = set->IndexOf(texture, 0);
    // The name is checked before modified is set, so a taken name leaves the set unchanged.
    if (position < 0 || !CheckTextureNameFree(newName, set)) return 0;
    set->modified = 1;
    if (!texture->SetName(newName)) return 1;
    CTexture* old = nullptr;
    RemoveTextureFromSet(texture, set, &old);
    if (CZIVDoc* doc = ZivDocument()) doc->NotifyObjects(1, 1);
    // The frames go in again in their order, each becoming what its name
    // now asks for.
    const int frames = old->GetFrameCount();
    // Frames take consecutive indices from the old one: a texture at index 3 with two frames gives
    // frames at 3 and 4.
    for (int i = 0; i < frames; ++i) AddTextureToSet(old->GetFrame(i), old->typeLetter, set, position + i);
    delete old;
    return 1;
}
