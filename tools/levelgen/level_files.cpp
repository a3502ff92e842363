/*
 * Writes a generated level's files by standing in for the editor, so the editor's own writers can
 * run without it. DocumentScope saves the editor's global document, file services, model
 * callbacks, settings and level root, installs generator-backed replacements that read their
 * answers from a shared ScopeState, and restores everything when it goes out of scope.
 * WriteLevelBuildFiles builds paths from a folder and a name, builds the standard textures and
 * palette, and generates the level. It can then write a texture WAD and the level source, and
 * always writes the export, the build WAD and the palette, in that order. A failed step does not
 * stop later steps; its result is only folded into the returned flag.
 */
#include "tools/levelgen/level_files.h"

#include <strings.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "level/blocks/block_object.h"
#include "level/files/compiler_export.h"
#include "level/files/entity_keywords.h"
#include "level/files/lvx_writer.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/model_callbacks.h"
#include "level/services/settings_records.h"
#include "library/file_name.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/procedural_textures.h"
#include "tools/levelgen/texture_wad.h"

namespace levelgen {

namespace {

// Answers texture lookups with the image's width and height; its display bytes are eight zeros and
// its renderer handle is 0. It holds a reference, so the image vector must outlive the entry.
class TextureEntry : public ITextureEntry {
public:
    explicit TextureEntry(const TextureImage& image) : image_(image) {}
    int32_t GetTextureWidth() const override { return image_.Width(); }
    int32_t GetTextureHeight() const override { return image_.Height(); }
    const uint8_t* GetDisplayBytes() const override { return shades_; }
    uint32_t GetRendererHandle() const override { return 0; }
    const std::string& Name() const { return image_.name; }

private:
    const TextureImage& image_;
    uint8_t shades_[8] = {};
};

// Answers the path, palette file name, sun angles and WAD list from the setup, and copies its
// materials and saved views at construction. The setup is held by reference and must outlive the
// document.
class GeneratorDocument : public CLevelDocument {
public:
    GeneratorDocument(const std::string& levelPath, const LevelDocumentSetup& setup)
        : levelPath_(levelPath.c_str()), setup_(setup) {
        for (const std::string& wad : setup.wadPaths) wads_.emplace_back(wad.c_str());
        materials = setup.materials;
        savedViews = setup.savedViews;
    }
    const fname_t* GetLevelPath() const override { return &levelPath_; }
    void SetLevelPath(const char* path) override { levelPath_.Set(path); }
    const char* GetPaletteFileName() const override { return setup_.paletteFileName.c_str(); }
    float GetSunAzimuth() const override { return setup_.sunAzimuth; }
    float GetSunElevation() const override { return setup_.sunElevation; }
    int GetWadCount() const override { return int(wads_.size()); }
    // The index must be below GetWadCount().
    const fname_t* GetWadEntry(int index) const override { return &wads_[size_t(index)]; }

private:
    fname_t levelPath_;
    const LevelDocumentSetup& setup_;
    std::vector<fname_t> wads_;
};

// What the services installed by a DocumentScope answer. The level model
// takes plain function pointers, so the scope's state lives here.
struct ScopeState {
    std::string workFolder;
    const LevelDocumentSetup* setup = nullptr;
    std::vector<TextureEntry> textures;
};
// Null outside a scope. The installed lambdas capture nothing, so they can stand as plain function
// pointers, and they reach their state only through this pointer; they may only run while a
// DocumentScope is alive.
ScopeState* gScope = nullptr;

// The editor's side of a level write, for as long as the scope lives.
class DocumentScope {
public:
    // Every global it is about to replace is copied in the initializer list before the body
    // changes any of them.
    DocumentScope(CGroupObj& root, const std::string& levelPath, const LevelDocumentSetup& setup)
        : savedDocument_(theDocument),
          savedServices_(LevelFileServices),
          savedCallbacks_(ModelCallbacks),
          savedSession_(gSettings.session),
          savedGeneral_(gSettings.general),
          savedRoot_(gLevelState.root),
          savedScope_(gScope) {
        fname_t path(levelPath.c_str());
        // The work folder is the first GetDirLen() characters of the level's full path, so it is
        // the path's directory part.
        state_.workFolder = std::string(path.GetFullPath(), size_t(path.GetDirLen()));
        state_.setup = &setup;
        if (setup.textures)
            for (const TextureImage& image : *setup.textures) state_.textures.emplace_back(image);
        // Must be set before any service or callback below can be called.
        gScope = &state_;
        document_ = std::make_unique<GeneratorDocument>(levelPath, setup);

        // Starting from a default set means any service not assigned here keeps its default. Here
        // the WAD folder is empty, there are no open views and no tree item is expanded.
        LevelFileServices = LevelFileServiceSet();
        LevelFileServices.GetWorkFolder = [] { return gScope->workFolder.c_str(); };
        LevelFileServices.GetWadFolder = [] { return ""; };
        LevelFileServices.GetLevelPalette = []() -> const uint8_t* { return gScope->setup->palette; };
        LevelFileServices.GetOpenView = [](int, OpenViewInfo&) { return 0; };
        LevelFileServices.IsTreeItemExpanded = [](const CLevelObj*) { return 0; };
        LevelFileServices.GetDateText = [] { return gScope->setup->dateText; };
        ModelCallbacks = ModelCallbackSet();
        // Case-insensitive linear search: the first matching name wins, and null means the texture
        // is unknown.
        ModelCallbacks.FindTexture = [](const char* name) -> const ITextureEntry* {
            for (const TextureEntry& entry : gScope->textures)
                if (strcasecmp(entry.Name().c_str(), name) == 0) return &entry;
            return nullptr;
        };
        // Defaults make the written files independent of whatever settings were in place before
        // the scope.
        gSettings.session.SetDefaults();
        gSettings.general.SetDefaults();
        gLevelState.root = &root;
        // Texture sizes as the editor knows them once its WADs are loaded.
        root.RefreshTextures(3);
    }

    // The level root, settings, callbacks and services are restored first. The document is
    // destroyed before theDocument is restored, and gScope is restored last, so the lambdas keep
    // valid state until the services that call them are gone.
    ~DocumentScope() {
        gLevelState.root = savedRoot_;
        gSettings.session = savedSession_;
        gSettings.general = savedGeneral_;
        ModelCallbacks = savedCallbacks_;
        LevelFileServices = savedServices_;
        document_.reset();
        theDocument = savedDocument_;
        gScope = savedScope_;
    }

    // A copy would restore the saved globals twice.
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

private:
    CLevelDocument* savedDocument_;
    LevelFileServiceSet savedServices_;
    ModelCallbackSet savedCallbacks_;
    CSessionPrefs savedSession_;
    CGeneralPrefs savedGeneral_;
    CGroupObj* savedRoot_;
    ScopeState* savedScope_;
    ScopeState state_;
    std::unique_ptr<GeneratorDocument> document_;
};

struct TextureCheck {
    bool untextured = false;
    bool missing = false;
};

// Called for each object the root visits; only block objects set flags. A flag, once set, stays
// set. It returns 1 for every object.
int CheckBlockTextures(CLevelObj* object, void* user) {
    if (auto* block = dynamic_cast<CBlockObj*>(object)) {
        auto& check = *static_cast<TextureCheck*>(user);
        if (!block->AllFacesTextured()) check.untextured = true;
        if (!block->AllTexturesFound()) check.missing = true;
    }
    return 1;
}

// Takes the sun record ("{", the sun's type number, its two angles, "}",
// each on a line of its own) out of the export at path.
bool RemoveSunRecord(const std::string& path) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // If any CRLF occurs, the whole file is taken to use CRLF line ends.
    const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // Only the first record whose opening line is followed by a tab and the sun's type number is
    // matched.
    const std::string head = end + "{" + end + "\t" + std::to_string(int(kEntityClassSun)) + end;
    const size_t start = text.find(head);
    if (start == std::string::npos) return false;
    const std::string close = end + "}" + end;
    const size_t last = text.find(close, start + head.size());
    if (last == std::string::npos) return false;
    // From the record's "{" to the line end after its "}".
    text.erase(start + end.size(), last + close.size() - start - end.size());
    // The file is rewritten in place; the result is whether the flush succeeded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

std::string Join(const std::string& folder, const std::string& file) {
    // An empty folder yields the bare file name; a slash is added only when the folder lacks one.
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

bool SaveLevelSource(CGroupObj& root, const std::string& path, const LevelDocumentSetup& setup) {
    // The scope must stay alive across the write, because the writer reaches the document and
    // services through the globals it installs.
    DocumentScope scope(root, path, setup);
    return WriteLevelSource(path.c_str());
}

ExportResult WriteLevelExport(CGroupObj& root, const std::string& levelPath, const std::string& exportPath,
                              const LevelDocumentSetup& setup) {
    DocumentScope scope(root, levelPath, setup);
    ExportResult result;
    // The caller's replace flags are kept and put back after the export, so this write does not
    // change them.
    const int keptUntextured = gLevelState.replaceUntexturedFaces;
    const int keptMissing = gLevelState.replaceMissingTextures;
    gLevelState.replaceUntexturedFaces = 0;
    gLevelState.replaceMissingTextures = 0;
    TextureCheck check;
    root.ForEach(CheckBlockTextures, &check);
    result.replacedUntextured = check.untextured;
    result.replacedMissing = check.missing;
    // The replacements are switched on only for what the scan actually found, so the export's
    // behaviour matches the flags reported in the result.
    gLevelState.replaceUntexturedFaces = check.untextured ? 1 : 0;
    gLevelState.replaceMissingTextures = check.missing ? 1 : 0;
    result.written = WriteBuildExport(exportPath.c_str());
    gLevelState.replaceUntexturedFaces = keptUntextured;
    gLevelState.replaceMissingTextures = keptMissing;
    return result;
}

// Collects the names the level uses and appends the default texture when it is asked for and not
// already among them (case-insensitive). Names with no matching image are skipped. No palette is
// set on these contents.
bool WriteBuildWad(CGroupObj& root, const std::string& path, const std::vector<TextureImage>& textures,
                   bool withDefault, const std::string& defaultTexture) {
    std::vector<std::string> names = LevelTextureNames(root);
    if (withDefault) {
        bool used = false;
        for (const std::string& n : names) used = used || strcasecmp(n.c_str(), defaultTexture.c_str()) == 0;
        if (!used) names.push_back(defaultTexture);
    }
    WadContents contents;
    for (const std::string& name : names)
        if (const TextureImage* texture = FindTextureImage(textures, name))
            contents.textures.push_back(texture);
    return SaveWad(path, contents);
}

bool WriteLevelBuildFiles(const std::string& folder, const std::string& name, const LevelParams& params,
                          BuildFiles* out, const BuildFileOptions& options) {
    BuildFiles files;
    files.levelPath = Join(folder, name + ".lvx");
    files.exportPath = Join(folder, name + ".$$M");
    files.buildWadPath = Join(folder, name + ".$$w");
    files.palettePath = Join(folder, name + ".raw");
    // setup.textures points at this vector, so it must stay alive until the last write below,
    // which it does as a local.
    const std::vector<TextureImage> textures = StandardTextures();
    const Palette& palette = LevelPalette();

    LevelDocumentSetup setup;
    setup.paletteFileName = name + ".raw";
    setup.palette = palette.data();
    setup.textures = &textures;
    setup.materials = params.materials;
    setup.savedViews = params.savedViews;
    files.level = GenerateLevel(params);

    bool ok = true;
    // The full texture collection with the palette is saved first, and its path is added to
    // setup.wadPaths before the source is written, so the document lists that WAD.
    if (options.levelSource) {
        files.wadPath = Join(folder, name + ".wad");
        WadContents collection;
        collection.palette = palette.data();
        for (const TextureImage& texture : textures) collection.textures.push_back(&texture);
        // Each call comes before "&& ok", so every file is still written after an earlier failure.
        ok = SaveWad(files.wadPath, collection) && ok;
        setup.wadPaths.push_back(files.wadPath);
        ok = SaveLevelSource(*files.level.root, files.levelPath, setup) && ok;
    }
    // The build's order: export, build WAD, palette.
    files.exported = WriteLevelExport(*files.level.root, files.levelPath, files.exportPath, setup);
    ok = files.exported.written && ok;
    // The sun record is removed only from an export that was actually written, and only when the
    // options leave it out.
    if (files.exported.written && !options.sunRecord) ok = RemoveSunRecord(files.exportPath) && ok;
    // The default texture goes into the build WAD exactly when the export replaced untextured
    // faces or missing textures, the cases that made the export use replacements.
    const bool withDefault = files.exported.replacedUntextured || files.exported.replacedMissing;
    ok = WriteBuildWad(*files.level.root, files.buildWadPath, textures, withDefault, kTexDefault) && ok;
    ok = WritePaletteRaw(files.palettePath, palette.data()) && ok;
    // Without an out pointer the paths and the generated level are discarded when the function
    // returns.
    if (out) *out = std::move(files);
    return ok;
}

}  // namespace levelgen
