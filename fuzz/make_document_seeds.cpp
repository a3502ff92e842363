// Writes the seed corpora of the editor's, the launcher's and the profile's fuzz targets with the
// programs' own writers:
//   fuzz_document_seeds <folder>   writes <folder>/<target>/<seed>
// Each file is written once as the program starts out (defaults) and once with values changed
// the way a user changes them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/commands/shortcut_files.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/textures/wad_file.h"
#include "editor/document/ziv_doc.h"
#include "fuzz/side_file_state.h"
#include "launcher/address_file.h"
#include "launcher/preset_file.h"
#include "level/files/side_file_writer.h"
#include "platform/os/profile_file.h"

namespace {

namespace fs = std::filesystem;

// Builds 256 RGB triples (768 bytes) where entry i is (i, 255 - i, i / 2); for example entry 10 is
// (10, 245, 5), so every entry has a different colour.
std::vector<uint8_t> Palette() {
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = static_cast<uint8_t>(i);
        palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[3 * i + 2] = static_cast<uint8_t>(i / 2);
    }
    return palette;
}

// A mip texture of the depth with a pattern in level 0 and its levels built from it.
void AddTexture(CWadFile& set, const char* name, int width, int height, int bits, const uint8_t* palette) {
    CTexImage8 image;
    // When the image cannot be created, the texture is left out without a word and the set is
    // still saved with the rest.
    if (!image.CreateWithMips(width, height, bits)) return;
    image.SetName(name);
    // Fills level 0 with i * 13 + 1 wrapped to a byte; for example byte 20 gives 261, which is
    // stored as 5.
    for (size_t i = 0; i < image.LevelBytes(0); ++i)
        image.levels[0].pixels[i] = static_cast<uint8_t>(i * 13 + 1);
    // Levels 1 up to kTexLevels - 1 are built one after another, each with the same palette.
    for (int k = 1; k < kTexLevels; ++k) image.BuildMips(k, palette);
    set.AddTexture(&image, TextureTypeLetter(bits, 1), -1);
}

// Writes two seeds: a set with a palette and six textures, one of them of depth 16, and an empty
// set with no palette. The result is true only when both saves succeed.
bool Wads(const fs::path& root) {
    const fs::path dir = root / "wad_file_fuzz";
    fs::create_directories(dir);
    const std::vector<uint8_t> palette = Palette();
    CWadFile set;
    set.SetPalette(palette.data());
    AddTexture(set, "BRICK", 16, 8, 8, palette.data());
    AddTexture(set, "+0lava", 8, 8, 8, palette.data());
    AddTexture(set, "+1lava", 8, 8, 8, palette.data());
    AddTexture(set, "*water", 8, 8, 8, palette.data());
    AddTexture(set, "sky1", 16, 16, 8, palette.data());
    AddTexture(set, "METAL16", 8, 4, 16, palette.data());
    CWadFile empty;
    return set.Save((dir / "textures").c_str(), 0) && empty.Save((dir / "empty").c_str(), 0);
}

// Saves once from the reset settings to "defaults", then changes keys, colours, blobs, strings and
// a program association and saves again to "changed". Only fileName decides where each Save goes.
bool Settings(const fs::path& root) {
    const fs::path dir = root / "settings_store_fuzz";
    fs::create_directories(dir);
    ResetSettingsForTests();
    // The "%s" form cuts a path longer than fileName rather than overrunning it.
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", (dir / "defaults").c_str());
    theSettings.Save();

    // Keys, colours, a renderer's configuration, the user's programs, folders and names.
    SetShortcutKey(0x10041, 4, gShortcutTable.data(), gShortcutCount);
    SetShortcutKey(0x20046, 130, gShortcutTable.data(), gShortcutCount);
    gSettings.colors.rows[0].rgb = 0x00336699;
    const uint8_t blob[] = {1, 2, 3, 4, 5, 6, 7};
    theSettings.blobs.Set("BYXBase", blob, sizeof blob);
    std::snprintf(theSettings.render.renderer3DName, sizeof theSettings.render.renderer3DName, "%s",
                  "BYXSoft.DLL");
    std::snprintf(theSettings.folders.workFolder, sizeof theSettings.folders.workFolder, "%s", "/home/level");
    std::snprintf(theSettings.build.buildOptions, sizeof theSettings.build.buildOptions, "%s", "-verbose");
    gSettings.viewState.slotCount = 2;
    FileTypeRow row;
    std::snprintf(row.pattern, sizeof row.pattern, "%s", "*.wav");
    row.mode = kOpenUserProgram;
    row.program = 0;
    ProgramCommand program;
    std::snprintf(program.program, sizeof program.program, "%s", "/usr/bin/player");
    std::snprintf(program.command, sizeof program.command, "%s", "player \"%1\"");
    SetProgramAssociations(&row, 1, &program, 1);
    // Pointing fileName at a new path is what keeps the second save from overwriting the defaults
    // seed.
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", (dir / "changed").c_str());
    theSettings.Save();
    // Success rests on both files existing after the saves.
    const bool ok = fs::exists(dir / "defaults") && fs::exists(dir / "changed");
    // Resetting here keeps these changes from reaching the writers that run later in main.
    ResetSettingsForTests();
    return ok;
}

// InitDefaultShortcuts runs before the first export, so the defaults seed is not changed by the
// keys Settings set in the shared table. It runs again at the end so the changed keys do not stay
// behind.
bool Shortcuts(const fs::path& root) {
    const fs::path dir = root / "shortcut_file_fuzz";
    fs::create_directories(dir);
    InitDefaultShortcuts();
    bool ok = ExportShortcutsTo((dir / "defaults").c_str());
    SetShortcutKey(0x10041, 4, gShortcutTable.data(), gShortcutCount);
    SetShortcutKey(0, 11, gShortcutTable.data(), gShortcutCount);
    SetShortcutKey(0x4002E, 16, gShortcutTable.data(), gShortcutCount);
    ok = ok && ExportShortcutsTo((dir / "changed").c_str());
    InitDefaultShortcuts();
    return ok;
}

// The side file the editor writes for the level as <dir>/<name>.
bool WriteSideFile(const fs::path& dir, const char* name) {
    // WriteEditorFile is given the .lvx path, and the side file is looked for beside it as
    // <name>.ziv and renamed to the bare name. A failed rename reports false through the error
    // code instead of throwing.
    const fs::path level = dir / (std::string(name) + ".lvx");
    std::error_code error;
    if (!WriteEditorFile(level.c_str())) return false;
    fs::rename(dir / (std::string(name) + ".ziv"), dir / name, error);
    return !error;
}

// Every field follows from along; for example along 16 gives eye (16, -16, 64.5) and scroll (32,
// -16).
ViewState Camera(int32_t kind, float along) {
    ViewState view;
    view.viewId = 1;
    view.viewKind = kind;
    view.eye = CVec3(along, -along, 64.5f);
    view.target = CVec3(1, 2, 3);
    view.up = CVec3(0, 0, 1);
    view.zoom = 0.75f;
    view.scrollX = 2 * along;
    view.scrollY = -along;
    view.viewDepth = 4096;
    return view;
}

// The side files of a level with nothing to keep, and of one with materials, bookmarks, browser
// panels, open views (two of one kind, two in frames), saved view sets and objects locked, hidden,
// drawn as a box and opened in the tree.
bool SideFiles(const fs::path& root) {
    // Window positions are switched on before both writes so that both seeds carry them.
    const fs::path dir = root / "side_file_fuzz";
    fs::create_directories(dir);
    ResetSettingsForTests();
    gSettings.general.saveWinPositions = 1;
    bool ok;
    {
        CZIVDoc doc;
        fuzz::SideFileLevel level;
        ok = WriteSideFile(dir, "defaults");
    }
    CZIVDoc doc;
    fuzz::SideFileLevel level;
    CMaterialEntry material;
    std::snprintf(material.key, sizeof material.key, "%s", "#default");
    std::snprintf(material.apply.name, sizeof material.apply.name, "%s", "#default");
    material.apply.xOffset = 3.7f;
    material.apply.yOffset = -2.2f;
    material.apply.xScale = material.apply.yScale = 2;
    material.apply.angle = 90;
    material.apply.ambient = 5;
    material.apply.albedo = 45;
    material.apply.flags = 9;
    doc.SetMaterial(material);
    std::snprintf(material.key, sizeof material.key, "%s", "stone1");
    // Clearing apply keeps stone1 from taking the #default offsets, ambient, albedo and flags.
    material.apply = CTextureApply();
    std::snprintf(material.apply.name, sizeof material.apply.name, "%s", "stone1");
    material.apply.xScale = 0.5f;
    material.apply.angle = 33.333f;
    // The top bit set makes this a negative int32_t, so the seed holds a negative flags value.
    material.apply.flags = int32_t(0x80010005u);
    doc.SetMaterial(material);
    doc.bookmarkNames = {"stone1", "brick_2"};

    // The hooks report three panels. Panel 1 is collapsed and the others are expanded; for example
    // index 2 gives heights 80 and 296. They are restored at the end.
    TextureUiHooks.browserPanelCount = [] { return 3; };
    TextureUiHooks.browserPanelState = [](int index, int& expanded, int& height1, int& height2) {
        expanded = index == 1 ? 0 : 1;
        height1 = 64 + 8 * index;
        height2 = 96 + 100 * index;
        return 1;
    };

    CViewStatePrefs& views = gSettings.viewState;
    const int32_t kinds[] = {kViewTop, kViewFront, kViewSide, kView3D, kViewTop};
    // Slot s gets kinds[s] with along 16 * (s + 1); for example slot 2 is a side view with eye
    // (48, -48, 64.5).
    for (size_t slot = 0; slot < 5; ++slot) views.viewStates[slot] = Camera(kinds[slot], 16.0f * (slot + 1));
    views.slots[4].kind = kViewTop;
    views.slots[0].right = 400;
    views.slots[0].bottom = 300;
    views.slots[4].left = 10;
    views.slots[4].top = 20;
    views.slots[4].right = 330;
    views.slots[4].bottom = 260;

    SavedViewSetting set;
    std::snprintf(set.name, sizeof set.name, "%s", "Overview");
    // The first saved set fills states 0 to 3 with along 10, 20, 30 and 40.
    for (size_t i = 0; i < 4; ++i) set.states[i] = Camera(kinds[i], 10.0f * (i + 1));
    doc.savedViews.push_back(set);
    std::snprintf(set.name, sizeof set.name, "%s", "Close up");
    // The same set is reused, so every state is cleared before only state 0 is set; otherwise the
    // second set would keep the first set's cameras.
    for (ViewState& state : set.states) state = ViewState();
    set.states[0] = Camera(kViewTop, 0.25f);
    doc.savedViews.push_back(set);

    // Objects 2, 3 and 7 each get one flag, and objects 1 and 3 are expanded in the tree, so
    // object 3 is both drawn as a box and open.
    level.Object(2)->SetFlags(kObjLocked, kObjLocked);
    level.Object(3)->SetFlags(kObjDrawAsBox, kObjDrawAsBox);
    level.Object(7)->SetFlags(kObjHidden, kObjHidden);
    level.Expand(level.Object(1));
    level.Expand(level.Object(3));
    ok = ok && WriteSideFile(dir, "changed");
    // Restores the hooks and settings so the globals are not left changed after this writer.
    TextureUiHooks = TextureUiHookSet();
    ResetSettingsForTests();
    return ok;
}

bool Profiles(const fs::path& root) {
    const fs::path dir = root / "profile_file_fuzz";
    fs::create_directories(dir);
    // The && chain stops at the first failed write, so Save runs only after every entry was
    // accepted.
    plat::ProfileFile profile((dir / "profile").string());
    const uint8_t placement[] = {0x2C, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    return profile.WriteString("Recent File List", "File1", "/levels/castle.lvx") &&
           profile.WriteString("Recent File List", "File2", " spaced name.lvx") &&
           profile.WriteInt("Settings", "PreviewPages", -4) &&
           profile.WriteBinary("Settings", "Placement", placement, sizeof placement) &&
           profile.WriteString("Bars", "Bar0", "\"quoted\"") && profile.Save();
}

bool Launcher(const fs::path& root) {
    const fs::path preset = root / "preset_file_fuzz", address = root / "address_file_fuzz";
    fs::create_directories(preset);
    fs::create_directories(address);
    Addresses addresses;
    addresses.parts = {192, 168, 0, 7};
    addresses.searchServer = true;
    addresses.serverName = QStringLiteral("Server");
    // The client name contains a non-ASCII character, given as UTF-8 bytes.
    addresses.clientName = QString::fromUtf8("Spieler \xc3\x9c, 2");
    // Each file is written once from the default-constructed value and once with changed fields.
    // The result is true only if all four saves succeed.
    return SavePreset(preset / "defaults", Preset{}) &&
           SavePreset(preset / "changed", Preset{3, 1, 2, 1, 1}) &&
           SaveAddresses(address / "defaults", Addresses{}) && SaveAddresses(address / "changed", addresses);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_document_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    // The || chain stops at the first writer that fails, so the later corpora are not written. A
    // usage error exits with 2 and a failed writer with 1.
    if (!Wads(root) || !Settings(root) || !Shortcuts(root) || !SideFiles(root) || !Profiles(root) ||
        !Launcher(root)) {
        std::fprintf(stderr, "fuzz_document_seeds: could not write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
