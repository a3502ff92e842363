#pragma once
// The settings sections that only the editor uses: 1 CFileHeaderPrefs,
// 2 CMainWindowPrefs, 5 CFolderPrefs, 7 CRenderPrefs and 10 CBuildPrefs, with
// their defaults. (Sections 3, 4, 8, 9 and 11 live in level/settings_records.h;
// 6, 12 and 13 in their own headers.) The one live instance of each is a
// member of theSettings; code reads and writes the fields directly.

#include <cstdint>

inline constexpr int kSettingsPathSize = 260;

// Section 1: the file's header record.
struct CFileHeaderPrefs {
    static constexpr int32_t kSectionId = 1;
    static constexpr int32_t kPayloadLength = 8;
    // The frame restores its saved bar layout only when layoutVersion holds
    // this value.
    static constexpr int32_t kBarLayoutVersion = 5330;

    char magic[4] = {'K', '4', 'Z', 'I'};  // written, never checked
    int32_t layoutVersion = 0x1500;

    void SetDefaults();
};

// Win32 POINT, RECT and WINDOWPLACEMENT as the settings file stores them.
struct PointRecord {
    int32_t x = 0;
    int32_t y = 0;
};

struct RectRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct WindowPlacementRecord {
    static constexpr int32_t kSize = 44;
    uint32_t length = 0;  // kSize when filled
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    PointRecord minPosition;
    PointRecord maxPosition;
    RectRecord normalPosition;
};

// Section 2: the main window's placement.
struct CMainWindowPrefs {
    static constexpr int32_t kSectionId = 2;
    static constexpr int32_t kPayloadLength = 64;

    int32_t placementValid = 0;  // placement was taken at the last close
    WindowPlacementRecord placement;
    RectRecord clientRect;  // the frame's client area, kept at every size change

    void SetDefaults();
};

// Section 5: folders. Only the work folder is stored.
struct CFolderPrefs {
    static constexpr int32_t kSectionId = 5;
    static constexpr int32_t kPayloadLength = 260;

    char programFolder[kSettingsPathSize] = "";
    char dataFolder[kSettingsPathSize] = "data";
    char binFolder[kSettingsPathSize] =
        "bin";  // the compiler and the engine runner are looked for here first
    char templateFolder[kSettingsPathSize] = "template";
    char prefabsFolder[kSettingsPathSize] = "prefabs";
    char wadsFolder[kSettingsPathSize] = "wads";
    char workFolder[kSettingsPathSize] = "work";
    // Folders derived from the start-up options file, each with its valid
    // flag.
    char modelsFolder[kSettingsPathSize] = "";
    int32_t modelsValid = 0;
    char terrainsFolder[kSettingsPathSize] = "";
    int32_t terrainsValid = 0;
    char spritesFolder[kSettingsPathSize] = "";
    int32_t spritesValid = 0;
    char lvcsFolder[kSettingsPathSize] = "";  // compiled levels
    int32_t lvcsValid = 0;
    char soundsFolder[kSettingsPathSize] = "";
    int32_t soundsValid = 0;

    void SetDefaults();
    // all: the work folder back to "work" and every derived folder emptied;
    // otherwise only the derived folders whose valid flag is 0 are emptied.
    void ClearDerived(bool all);
};

// Section 7: render styles of the 2-D and 3-D views, the renderer plug-ins
// and the texture browser's display values.
struct CRenderPrefs {
    static constexpr int32_t kSectionId = 7;
    static constexpr int32_t kPayloadLength = 208;
    static constexpr int kNameSize = 64;

    int32_t wire2D = 1;
    int32_t fill2D = 0;
    int32_t textured2D = 0;
    int32_t flatShade2D = 0;
    int32_t gouraud2D = 0;
    int32_t toggle2D = 0;  // only toggled by its command
    int32_t fastTexture2D = 0;
    int32_t reserved28 = 0;
    int32_t wire3D = 1;
    int32_t fill3D = 0;
    int32_t textured3D = 0;
    int32_t flatShade3D = 0;
    int32_t gouraud3D = 0;
    int32_t toggle3D = 1;
    int32_t fastTexture3D = 0;
    int32_t reserved60 = 0;
    char renderer2DName[kNameSize] = "BYXBase.DLL";
    char renderer3DName[kNameSize] = "BYXBase.DLL";
    int32_t reserved192 = 0;
    // The texture browser's values, copied from it before a save and handed
    // back after a load (browser_options.h).
    int32_t previewSize = 64;  // 0 = 1:1, else the cell size in pixels
    int32_t showTextureName = 0;
    int32_t textureNameOnly = 0;

    // The browser's three values come from the browser.
    void SetDefaults();
};

// The render styles that the style commands set as a group of seven words.
enum RenderStyle : int {
    kStyleWireFrame = 0,
    kStyleFlat,
    kStyleTextured,
    kStyleTexturedFast,
    kStyleGouraud,
    kStyleTexturedGouraud,
    kStyleWireFrame2,
};

// Sets the seven style words of the 2-D group (threeD false) or the 3-D group
// to the style; the toggle word stays.
void SetRenderStyle(CRenderPrefs& prefs, bool threeD, int style);

// Section 10: build and run options (the Build and Run Level dialogs).
struct CBuildPrefs {
    static constexpr int32_t kSectionId = 10;
    static constexpr int32_t kPayloadLength = 304;
    static constexpr int kOptionsSize = 128;

    int32_t buildLevelMap = 1;
    int32_t buildEntityMap = 0;
    int32_t buildTestMap = 0;
    int32_t updateEntities = 0;
    int32_t updateTextures = 0;
    int32_t updateLights = 0;
    int32_t preview = 1;
    int32_t monochrome = 0;
    int32_t quiet = 1;
    int32_t highPrecision = 0;
    int32_t reserved40 = 0;
    int32_t runAfterBuild = 1;
    char engineOptions[kOptionsSize] = "-wnd -d hires";
    char buildOptions[kOptionsSize] = "";
    // Not stored: set by the start-up options file.
    char compilerOptions[kOptionsSize] = "-solidsky -b -v -l -g";

    void SetDefaults();
};

// Copies text into a fixed character field, cut to fit and terminated.
void CopySettingsText(char* field, int size, const char* text);
template <int N>
void CopySettingsText(char (&field)[N], const char* text) {
    CopySettingsText(field, N, text);
}
