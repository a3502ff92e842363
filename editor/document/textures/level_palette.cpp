/*
 * Loads a level palette from a picture or palette file, installs it in the shared view palette and
 * turns the editor colour rows into palette entries. From those entries it gives level objects,
 * view renderers and the select highlight their colour indices. ApplyLevelPalette installs the
 * bytes and calls RebuildViewPalette, which gives each row of gSettings.colors its entry and then
 * refreshes the select shades. ColorObject and ApplyViewColors read those row entries, so they
 * give stale colours until the palette has been rebuilt.
 */
#include "editor/document/textures/level_palette.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "editor/document/files/replace_file.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/textures/view_palette.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "editor/document/ziv_view.h"
#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "library/palettes.h"
#include "library/pictures_bmp.h"
#include "library/pictures_pcx.h"

namespace {

// Eight palette indices, brightest first, filled by UpdateSelectShades and handed out as-is by
// SelectShadeIndices.
uint8_t gSelectShades[8] = {};

// The palette buffer a loader hands back is released with std::free when the pointer goes out of
// scope.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// The view palette entry RebuildViewPalette assigned to this colour row.
int RowIndex(int row) {
    return gSettings.colors.rows[size_t(row)].paletteIndex;
}

uint8_t Scaled(int channel, float factor) {
    // Truncates rather than rounds: channel 200 at factor 0.5 gives 100. The mask keeps the low
    // eight bits.
    return uint8_t(int(float(channel) * factor) & 0xFF);
}

// The palette of the file by its extension; null when it gives none.
std::unique_ptr<palentry_t, FreeDeleter> ReadPaletteFile(const char* path) {
    const fname_t file(path);
    const char* ext = file.GetExt() ? file.GetExt() : "";
    palentry_t* palette = nullptr;
    // Only the first three characters of the extension are compared, ignoring case, so "PCX" and
    // "pcxx" both take the PCX loader. Any other extension leaves the palette null.
    if (strncasecmp(ext, "pcx", 3) == 0)
        pictures_LoadPCX(path, nullptr, nullptr, &palette, nullptr, nullptr, nullptr);
    else if (strncasecmp(ext, "bmp", 3) == 0)
        pictures_LoadBMP(path, nullptr, nullptr, &palette, nullptr, nullptr, nullptr);
    else if (strncasecmp(ext, "lmp", 3) == 0)
        pictures_LoadpalLMP(path, &palette);
    else if (strncasecmp(ext, "raw", 3) == 0)
        pictures_LoadpalRAW(path, &palette);
    return std::unique_ptr<palentry_t, FreeDeleter>(palette);
}

// The colour row of a type code; -1 for types whose colour stays, -2 for
// groups (index 0).
int ColorRowOf(uint32_t type, bool* shaded) {
    *shaded = true;
    switch (type) {
        case OBJ_ROOT:
        case OBJ_GROUP:
            *shaded = false;
            return -2;
        case OBJ_MESH:
            *shaded = false;
            return kColorNormal;
        case OBJ_ENTITY:
            return kColorEntity;
        case OBJ_START:
            return kColorPosition;
        case OBJ_LIGHT:
            return kColorLight;
        case OBJ_MODEL:
        case 0x80820:
            return kColorModel;
        case 0x80810:
            return kColorSprite;
        case 0x80840:
            return kColorLvc;
        case 0x80880:
            return kColorTerrain;
        case OBJ_SOUND:
            return kColorSound;
        case OBJ_PATH:
            return kColorPath;
        case OBJ_BLOCK:
            return kColorNormal;
        default:
            *shaded = false;
            return -1;
    }
}

int ColorObject(CLevelObj* object, void*) {
    const CViewPalette& palette = TheViewPalette();
    // Face and axes colours are set on every object, even those whose own colour stays.
    object->faceColorIndex = uint8_t(RowIndex(kColorFace));
    object->axesColorIndex = uint8_t(RowIndex(kColorGridAxes));
    bool shaded = false;
    const int row = ColorRowOf(object->type, &shaded);
    if (row == -1) return 1;
    // Groups get entry 0 instead of a colour row's entry.
    object->colorIndex = row == -2 ? 0 : uint8_t(RowIndex(row));
    if (!shaded) return 1;
    const PaletteColor color = palette.WorkingColor(object->colorIndex);
    // Shade i uses factor 1 - 0.1 i. At i = 5 a red of 200 halves to 100, and that scaled colour
    // is looked up in the colour cube.
    for (int i = 0; i < 8; ++i) {
        const float factor = 1.0f - 0.1f * float(i);
        object->shades[i] = palette.CubeIndex(Scaled(color.red, factor), Scaled(color.green, factor),
                                              Scaled(color.blue, factor));
    }
    return 1;
}

}  // namespace

void SetLevelPalette(const char* name) {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !name || !*name) return;
    // The previous palette resource is released before anything is known about the new one.
    if (doc->paletteResource) {
        doc->ReleaseResource(doc->paletteResource);
        doc->paletteResource = nullptr;
    }
    std::string found;
    const bool exists = ResourceExists(name, &found);
    const fname_t file(name);
    std::string target = searchpath::GetWorkFolder();
    // The target is the work folder joined with the bare file name, adding a separator when the
    // folder lacks a trailing slash.
    if (!target.empty() && target.back() != '/') target += '/';
    target += file.GetFileName() ? file.GetFileName() : name;
    // Copies only when the file was found somewhere other than the target. The case-insensitive
    // compare treats a differing case of the same path as the same place.
    if (exists && strcasecmp(found.c_str(), target.c_str()) != 0) {
        std::unique_ptr<file_t> source(searchpath::OpenResourceFile(name));
        if (source) CopyFileToPath(source.get(), target.c_str());
    }
    // The target is registered as the document's palette resource even when the name was not
    // found.
    doc->paletteResource = doc->AddResource(target.c_str());
    if (!exists) {
        MessageBoxId(kStrFileNotFound, name);
        return;
    }
    // A copy that could not be made is read where it was found.
    std::string readFrom = target;
    if (!FileExists(target.c_str())) readFrom = found;
    std::unique_ptr<palentry_t, FreeDeleter> palette = ReadPaletteFile(readFrom.c_str());
    if (!palette) {
        MessageBoxId(kStrPaletteNotFound, name);
        return;
    }
    // The document records only the file name, then receives the palette bytes.
    doc->SetLevelPalette(file.GetFileName() ? file.GetFileName() : name);
    doc->ApplyLevelPalette(reinterpret_cast<const uint8_t*>(palette.get()));
}

void ApplyLevelPalette(const uint8_t* palette) {
    // A null palette skips the install but still rebuilds, so editor colours can be placed again
    // on the current palette.
    if (palette) TheViewPalette().SetPalette(palette);
    RebuildViewPalette();
}

void RebuildViewPalette() {
    CViewPalette& palette = TheViewPalette();
    palette.Build();
    // Rows get entries in table order. Red is the low byte of rgb, green the next and blue the
    // third.
    for (EditorColor& row : gSettings.colors.rows)
        row.paletteIndex = palette.AddColor(row.rgb & 0xFF, (row.rgb >> 8) & 0xFF, (row.rgb >> 16) & 0xFF);
    // Must follow Build, since the shades are looked up in the freshly built colour cube.
    UpdateSelectShades();
}

void UpdateSelectShades() {
    static constexpr float kFactors[8] = {1.0f, 0.92f, 0.84f, 0.76f, 0.68f, 0.60f, 0.52f, 0.44f};
    const int rgb = gSettings.colors.rows[kColorSelect].rgb;
    for (int i = 0; i < 8; ++i)
        gSelectShades[i] = TheViewPalette().CubeIndex(Scaled(rgb & 0xFF, kFactors[i]),
                                                      Scaled((rgb >> 8) & 0xFF, kFactors[i]),
                                                      Scaled((rgb >> 16) & 0xFF, kFactors[i]));
}

const uint8_t* SelectShadeIndices() {
    return gSelectShades;
}

void ColorLevelObjects(CLevelObj* object) {
    if (!object) object = gLevelState.root;
    if (!object) return;
    object->ForEach(&ColorObject, nullptr);
}

void ApplyViewColors(CZIVView* view) {
    if (!view || !view->renderer) return;
    const auto& rows = gSettings.colors.rows;
    // The renderer receives the three grid colours in this order: grid, every tenth line, axes.
    EditorColor grid[3] = {rows[kColorGrid], rows[kColorGrid10], rows[kColorGridAxes]};
    try {
        view->renderer->SetPalette(&TheViewPalette());
        view->renderer->SetGridColors(grid);
        // 3-D views take the 3-D background row, and every other kind of view takes the plain view
        // row.
        view->renderer->SetBackColor(&rows[view->kind == kView3D ? kColor3DView : kColorView]);
    } catch (...) {
        // The view meets the failing plug-in again when it draws.
    }
}

int WriteLevelPaletteRaw(const char* path) {
    std::string target = path ? path : "";
    // A null or empty path falls back to the level's file name with its extension changed to raw.
    // Without a document or level name the function returns 0.
    if (target.empty()) {
        const CZIVDoc* doc = ZivDocument();
        const fname_t* level = doc ? doc->GetLevelPath() : nullptr;
        if (!level || !level->GetFileName()) return 0;
        CFName name(level->GetFileName());
        name.SetExt("raw");
        target = name.GetFullPath();
    }
    // 768 bytes, three per entry for 256 entries, taken from the level palette as loaded rather
    // than the working palette with the editor colours.
    const std::string bytes(reinterpret_cast<const char*>(TheViewPalette().levelPalette), 768);
    return ReplaceFileWith(target, bytes) ? 1 : 0;
}
