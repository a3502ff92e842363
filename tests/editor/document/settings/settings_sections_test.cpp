// The sections' defaults, the folder, blob and file-type operations, the
// render-style groups and the texture browser's display values.

#include <cstring>
#include <string>

#include "tests/editor/document/core_test_support.h"
#include "editor/document/textures/browser_options.h"
#include "editor/document/settings/settings_store.h"

using core_test::CoreTest;

namespace {

using SettingsSectionsTest = CoreTest;

// The arrays pair each field with its expected value, and the index streamed into a failure
// message tells which field differs.
TEST_F(SettingsSectionsTest, DefaultsOfTheEditorsOwnSections) {
    const CFileHeaderPrefs header;
    EXPECT_EQ(std::string(header.magic, 4), "K4ZI");
    EXPECT_EQ(header.layoutVersion, 5376);

    const CMainWindowPrefs window;
    EXPECT_EQ(window.placementValid, 0);
    EXPECT_EQ(window.placement.length, 0u);
    EXPECT_EQ(window.clientRect.right, 0);

    const CFolderPrefs folders;
    EXPECT_STREQ(folders.programFolder, "");
    EXPECT_STREQ(folders.dataFolder, "data");
    EXPECT_STREQ(folders.binFolder, "bin");
    EXPECT_STREQ(folders.templateFolder, "template");
    EXPECT_STREQ(folders.prefabsFolder, "prefabs");
    EXPECT_STREQ(folders.wadsFolder, "wads");
    EXPECT_STREQ(folders.workFolder, "work");
    EXPECT_STREQ(folders.modelsFolder, "");
    EXPECT_EQ(folders.soundsValid, 0);

    const CRenderPrefs render;
    const int32_t styles[] = {render.wire2D,    render.fill2D,   render.textured2D,    render.flatShade2D,
                              render.gouraud2D, render.toggle2D, render.fastTexture2D, render.reserved28,
                              render.wire3D,    render.fill3D,   render.textured3D,    render.flatShade3D,
                              render.gouraud3D, render.toggle3D, render.fastTexture3D, render.reserved60};
    // The sixteen render words run through the 2-D group and then the 3-D group; only wire2D,
    // wire3D and toggle3D start at 1.
    const int32_t expected[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(styles[i], expected[i]) << i;
    EXPECT_STREQ(render.renderer2DName, "BYXBase.DLL");
    EXPECT_STREQ(render.renderer3DName, "BYXBase.DLL");
    EXPECT_EQ(render.previewSize, 64);
    EXPECT_EQ(render.showTextureName, 0);
    EXPECT_EQ(render.textureNameOnly, 0);

    const CBuildPrefs build;
    const int32_t flags[] = {build.buildLevelMap,  build.buildEntityMap, build.buildTestMap,
                             build.updateEntities, build.updateTextures, build.updateLights,
                             build.preview,        build.monochrome,     build.quiet,
                             build.highPrecision,  build.reserved40,     build.runAfterBuild};
    // In field order, only buildLevelMap, preview, quiet and runAfterBuild start at 1.
    const int32_t buildExpected[] = {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(flags[i], buildExpected[i]) << i;
    EXPECT_STREQ(build.engineOptions, "-wnd -d hires");
    EXPECT_STREQ(build.buildOptions, "");
    EXPECT_STREQ(build.compilerOptions, "-solidsky -b -v -l -g");
}

TEST_F(SettingsSectionsTest, DefaultsOfTheLevelModelsSections) {
    const CEditorPrefs e;
    const int32_t words[] = {
        e.startupRecent, e.showEntities, e.snapping,   e.invertMouse,      e.groupSubPieces,  e.reserved20,
        e.reserved24,    e.reserved28,   e.walkSpeed,  e.snapSize,         e.gridLo,          e.hollowWall,
        e.reserved52,    e.snapMode,     e.gridHi,     e.gridAutoSize,     e.grid2DMode,      e.grid3DMode,
        e.renderCaps2D,  e.renderCaps3D, e.reloadMode, e.duplicateOffsetX, e.duplicateOffsetY};
    const int32_t expected[] = {1, 1, 1, 0, 1, 1, 0, 1, 20, 16, 16, 16, 10, 0, 8, 1, 1, 0, 0, 0, 0, 16, 16};
    // std::size keeps the loop in step with the words list; expected has to grow with it whenever
    // a field is added.
    for (size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(words[i], expected[i]) << i;
    // Exact float comparison is intended here: each default is set from a literal with the same
    // value.
    EXPECT_EQ(e.rotateSnap, 15.0f);
    EXPECT_EQ(e.reserved56, 0.92f);
    EXPECT_EQ(e.gridSize, 16.0f);

    const CSessionPrefs s;
    EXPECT_EQ(s.rotateRecompute, 0xC0000);
    EXPECT_EQ(s.groupScaleRecompute, 0xC0002);
    EXPECT_EQ(s.vertexRecompute, 0x20000);
    EXPECT_STREQ(s.defaultWad, "default.wad");
    EXPECT_STREQ(s.defaultTexture, "#default");
    EXPECT_EQ(s.undoDepth, 8);
    EXPECT_EQ(s.keepNamedBlobs, 1);
}

// SetDefaults on section 3, the editor section, resets plain values such as snapSize from 3 back
// to 16 but keeps both render capability words as they were.
TEST_F(SettingsSectionsTest, EditorSectionDefaultsKeepTheCapabilityWords) {
    gSettings.editor.renderCaps2D = 0x1000000;
    gSettings.editor.renderCaps3D = 0x2000;
    gSettings.editor.snapSize = 3;
    theSettings.Section(3)->SetDefaults();
    EXPECT_EQ(gSettings.editor.snapSize, 16);
    EXPECT_EQ(gSettings.editor.renderCaps2D, 0x1000000);
    EXPECT_EQ(gSettings.editor.renderCaps3D, 0x2000);
    // The general section's no-3-D-editing switch follows the 3-D word.
    theSettings.Section(8)->SetDefaults();
    EXPECT_EQ(gSettings.general.no3DViewEditing, 0);
}

TEST_F(SettingsSectionsTest, ClearDerivedKeepsValidFoldersUnlessAll) {
    CFolderPrefs& f = theSettings.folders;
    CopySettingsText(f.workFolder, "/w");
    CopySettingsText(f.modelsFolder, "models");
    f.modelsValid = 1;
    CopySettingsText(f.terrainsFolder, "terrains");
    CopySettingsText(f.soundsFolder, "sounds");
    // With all == false: workFolder keeps "/w", modelsFolder stays because modelsValid is 1, and
    // terrainsFolder is emptied because nothing marks it valid.
    f.ClearDerived(false);
    EXPECT_STREQ(f.workFolder, "/w");
    EXPECT_STREQ(f.modelsFolder, "models");
    EXPECT_EQ(f.modelsValid, 1);
    EXPECT_STREQ(f.terrainsFolder, "");
    EXPECT_STREQ(f.soundsFolder, "");  // the fifth folder by its own flag

    CopySettingsText(f.soundsFolder, "sounds");
    f.soundsValid = 1;
    // With all == true the valid flags protect nothing: workFolder returns to "work", and the
    // models and sounds folders are emptied with their flags dropped to 0.
    f.ClearDerived(true);
    EXPECT_STREQ(f.workFolder, "work");
    EXPECT_STREQ(f.modelsFolder, "");
    EXPECT_EQ(f.modelsValid, 0);
    EXPECT_STREQ(f.soundsFolder, "");
    EXPECT_EQ(f.soundsValid, 0);
}

TEST_F(SettingsSectionsTest, SettingsTextIsCutAndTerminated) {
    char field[8];
    // An 8-byte field holds 7 characters plus the terminator, so "0123456789" is stored as
    // "0123456"; a null source gives an empty string.
    CopySettingsText(field, "0123456789");
    EXPECT_STREQ(field, "0123456");
    CopySettingsText(field, nullptr);
    EXPECT_STREQ(field, "");
}

TEST_F(SettingsSectionsTest, RenderStylesSetTheirGroupOnly) {
    struct Case {
        int style;
        int32_t wire, fill, textured, flat, gouraud, fast;
    };
    // Each row lists the six 3-D flags one style leaves set; every flag shown as 0 must end up
    // cleared, whatever the defaults had.
    const Case cases[] = {
        {kStyleWireFrame, 1, 0, 0, 0, 0, 0},  {kStyleFlat, 0, 1, 0, 1, 0, 0},
        {kStyleTextured, 0, 0, 1, 1, 0, 0},   {kStyleTexturedFast, 0, 0, 1, 0, 0, 1},
        {kStyleGouraud, 0, 1, 0, 0, 1, 0},    {kStyleTexturedGouraud, 0, 0, 1, 0, 1, 0},
        {kStyleWireFrame2, 1, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CRenderPrefs p;
        // Both toggles are flipped away from their defaults (toggle3D 1, toggle2D 0) so the test
        // can show that SetRenderStyle neither restores toggle3D nor touches toggle2D.
        p.toggle3D = 0;
        p.toggle2D = 1;
        SetRenderStyle(p, true, c.style);
        EXPECT_EQ(p.wire3D, c.wire) << c.style;
        EXPECT_EQ(p.fill3D, c.fill) << c.style;
        EXPECT_EQ(p.textured3D, c.textured) << c.style;
        EXPECT_EQ(p.flatShade3D, c.flat) << c.style;
        EXPECT_EQ(p.gouraud3D, c.gouraud) << c.style;
        EXPECT_EQ(p.fastTexture3D, c.fast) << c.style;
        EXPECT_EQ(p.toggle3D, 0);
        EXPECT_EQ(p.wire2D, 1);  // the other group is untouched
        EXPECT_EQ(p.toggle2D, 1);
    }
}

// --- Named blobs.

std::string BlobText(const char* name) {
    const void* data = nullptr;
    int32_t length = 0;
    if (!theSettings.blobs.Get(name, &data, &length)) return "<none>";
    return std::string(static_cast<const char*>(data), static_cast<size_t>(length));
}

TEST_F(SettingsSectionsTest, BlobNamesAreCutAndFoundWithoutCase) {
    const std::string name(40, 'n');
    EXPECT_EQ(theSettings.blobs.Set((name + "").c_str(), "abc", 3), 1);
    // A 40-character name is stored as 31 characters, yet the 40-character upper-case lookup below
    // still finds it.
    EXPECT_EQ(std::strlen(theSettings.blobs.entries[0].name), 31u);
    std::string upper(40, 'N');
    EXPECT_EQ(BlobText(upper.c_str()), "abc");
}

TEST_F(SettingsSectionsTest, SetOverwritesInPlaceOrReplacesAtTheEnd) {
    CNamedBlobs& b = theSettings.blobs;
    b.Set("one", "11", 2);
    b.Set("two", "22", 2);
    const void* before = nullptr;
    // Get accepts a null length pointer when only the data address is wanted.
    b.Get("one", &before, nullptr);
    b.Set("ONE", "33", 2);  // same length: in place
    const void* after = nullptr;
    b.Get("one", &after, nullptr);
    // An unchanged address shows that the bytes were overwritten in the existing storage, and the
    // stored name keeps its first spelling "one" rather than "ONE".
    EXPECT_EQ(before, after);
    EXPECT_STREQ(b.entries[0].name, "one");
    EXPECT_EQ(BlobText("one"), "33");

    b.Set("one", "4444", 4);  // another length: removed and appended
    ASSERT_EQ(b.entries.size(), 2u);
    EXPECT_STREQ(b.entries[0].name, "two");
    EXPECT_STREQ(b.entries[1].name, "one");
    EXPECT_EQ(BlobText("one"), "4444");

    // Both forms of removal still return 1, and after them the entry list is empty.
    EXPECT_EQ(b.Set("two", nullptr, 2), 1);  // null data removes
    EXPECT_EQ(BlobText("two"), "<none>");
    EXPECT_EQ(b.Set("one", "x", 0), 1);  // so does length 0
    EXPECT_TRUE(b.entries.empty());
}

// With keepNamedBlobs at 0, Get finds nothing although an entry exists, and Set returns 1 but
// stores nothing, so the count stays at 1.
TEST_F(SettingsSectionsTest, BlobsAreIgnoredWhileNotKept) {
    theSettings.blobs.Set("one", "11", 2);
    gSettings.session.keepNamedBlobs = 0;
    EXPECT_EQ(BlobText("one"), "<none>");
    EXPECT_EQ(theSettings.blobs.Set("two", "22", 2), 1);
    EXPECT_EQ(theSettings.blobs.entries.size(), 1u);
}

// --- File types.

FileTypeRow Row(const char* pattern, int32_t mode, int32_t program) {
    // The program field is an index into the record array passed to SetProgramAssociations
    // alongside the rows.
    FileTypeRow row;
    CopySettingsText(row.pattern, pattern);
    row.mode = mode;
    row.program = program;
    return row;
}

ProgramCommand Program(const char* path, const char* command) {
    ProgramCommand p;
    CopySettingsText(p.program, path);
    CopySettingsText(p.command, command);
    return p;
}

// Matches the pattern exactly and with case, among the first CountFileTypeRows rows. A missing
// pattern fails the test and returns row 0, so the caller can go on.
const FileTypeRow& TableRow(const char* pattern) {
    for (int i = 0; i < CountFileTypeRows(); ++i)
        if (std::strcmp(gFileTypes[static_cast<size_t>(i)].pattern, pattern) == 0)
            return gFileTypes[static_cast<size_t>(i)];
    ADD_FAILURE() << pattern;
    return gFileTypes[0];
}

// Every built-in row starts with program -2; the association tests below check when that value is
// replaced and when it is kept.
TEST_F(SettingsSectionsTest, BuiltInFileTypeTable) {
    const char* patterns[] = {"*.skr", "*.pcx", "*.bmp", "*.tga", "*.$$w", "*.wad", "*.mdl", "*.hmp",
                              "*.wav", "*.ogg", "*.lvc", "*.lvx", "*.qle", "*.map", "*.$$m"};
    const int modes[] = {2, 1, 1, 1, 3, 3, 2, 2, 1, 1, 4, 4, 4, 4, 4};
    ASSERT_EQ(CountFileTypeRows(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_STREQ(gFileTypes[static_cast<size_t>(i)].pattern, patterns[i]);
        EXPECT_EQ(gFileTypes[static_cast<size_t>(i)].mode, modes[i]);
        EXPECT_EQ(gFileTypes[static_cast<size_t>(i)].program, -2);
    }
}

TEST_F(SettingsSectionsTest, AssociationsMergeRowsAndRebuildTheProgramList) {
    // The start-up defaults: scripts in a text editor, models and terrains in
    // one shared program.
    gProgramCommands = {Program("notepad.exe", "\"%1\""), Program("/ziv/hask.exe", "\"%1\"")};
    gFileTypes[0].program = 0;  // *.skr
    gFileTypes[6].program = 1;  // *.mdl
    gFileTypes[7].program = 1;  // *.hmp
    // Rows still at -2 become -1, so only the three rows above name a program.
    for (size_t i = 1; i < 15; ++i)
        if (gFileTypes[i].program == -2) gFileTypes[i].program = -1;

    // *.pcx names record 5, but only 2 records are given; *.hmp names record 1, which equals the
    // existing shared program apart from case.
    const FileTypeRow rows[] = {Row("*.wav", 2, 0), Row("*.pcx", 2, 5), Row("*.hmp", 2, 1)};
    const ProgramCommand records[] = {Program("/usr/bin/player", "%1"), Program("/ZIV/HASK.EXE", "\"%1\"")};
    SetProgramAssociations(rows, 3, records, 2);

    // Named rows take their mode; a user program that exists is kept, one
    // that does not makes the row open nothing.
    EXPECT_EQ(TableRow("*.wav").mode, 2);
    // The mode 2 asked for becomes 3 because index 5 has no record.
    EXPECT_EQ(TableRow("*.pcx").mode, 3);
    EXPECT_EQ(TableRow("*.pcx").program, -1);
    // Rows not named keep their programs; equal records (case ignored) are
    // shared.
    EXPECT_EQ(TableRow("*.skr").mode, 2);
    EXPECT_EQ(TableRow("*.mdl").program, TableRow("*.hmp").program);
    EXPECT_EQ(TableRow("*.bmp").mode, 1);
    EXPECT_EQ(TableRow("*.bmp").program, -1);
    // Three entries: the text editor, the shared model program once, and the new player; the
    // upper-case duplicate is not added.
    ASSERT_EQ(gProgramCommands.size(), 3u);
    EXPECT_STREQ(gProgramCommands[static_cast<size_t>(TableRow("*.skr").program)].program, "notepad.exe");
    EXPECT_STREQ(gProgramCommands[static_cast<size_t>(TableRow("*.wav").program)].program, "/usr/bin/player");
}

TEST_F(SettingsSectionsTest, UserProgramRowWithoutARecordOpensNothing) {
    // *.skr is mode 2 but has no record yet.
    const FileTypeRow rows[] = {Row("*.wav", 1, -1)};
    SetProgramAssociations(rows, 1, nullptr, 0);
    // Only *.wav is named. *.skr keeps mode 2 with program -2, but the program list is empty, so
    // it drops to mode 3 and program -1.
    EXPECT_EQ(TableRow("*.skr").mode, 3);
    EXPECT_EQ(TableRow("*.skr").program, -1);
    EXPECT_TRUE(gProgramCommands.empty());
}

// A null row array with a count of 3, and a row array with a count of 0, both leave the table and
// the program list as they were.
TEST_F(SettingsSectionsTest, AssociationsWithoutRowsChangeNothing) {
    gProgramCommands = {Program("notepad.exe", "%1")};
    SetProgramAssociations(nullptr, 3, nullptr, 0);
    const FileTypeRow rows[] = {Row("*.wav", 2, 0)};
    SetProgramAssociations(rows, 0, nullptr, 0);
    EXPECT_EQ(TableRow("*.skr").program, -2);
    EXPECT_EQ(gProgramCommands.size(), 1u);
}

TEST_F(SettingsSectionsTest, ProgramTextsAreCutTo259Characters) {
    ProgramCommand longRecord;
    std::memset(longRecord.program, 'p', sizeof longRecord.program);  // no terminator at all
    std::memset(longRecord.command, 'c', sizeof longRecord.command);
    const FileTypeRow rows[] = {Row("*.wav", 2, 0)};
    // Fields filled to their full size with no terminator come out as 259 characters plus a
    // terminator.
    SetProgramAssociations(rows, 1, &longRecord, 1);
    ASSERT_EQ(gProgramCommands.size(), 1u);
    EXPECT_EQ(std::strlen(gProgramCommands[0].program), 259u);
    EXPECT_EQ(std::strlen(gProgramCommands[0].command), 259u);
}

// --- Texture browser display values.

TEST_F(SettingsSectionsTest, BrowserSizeCommands) {
    // textureNameOnly starts at 1 so the test can show which size commands clear it and which
    // leave it alone.
    gBrowserOptions.textureNameOnly = 1;
    EXPECT_FALSE(SetBrowserPreviewSize(64));  // already 64: nothing, no redraw
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 1);
    EXPECT_TRUE(SetBrowserPreviewSize(32));
    EXPECT_EQ(gBrowserOptions.previewSize, 32);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
    EXPECT_FALSE(SetBrowserPreviewSize(32));
    EXPECT_TRUE(SetBrowserActualSize());
    EXPECT_EQ(gBrowserOptions.previewSize, 0);
    EXPECT_FALSE(SetBrowserActualSize());
    // A display width of 32 offers no 64.
    gBrowserOptions.displayWidth = 32;
    EXPECT_TRUE(SetBrowserPreviewSize(64));
    // At this width a request for 64 is stored as 0, while 32 is still accepted as asked.
    EXPECT_EQ(gBrowserOptions.previewSize, 0);
    EXPECT_TRUE(SetBrowserPreviewSize(32));
    EXPECT_EQ(gBrowserOptions.previewSize, 32);
}

TEST_F(SettingsSectionsTest, BrowserNameSwitches) {
    // Turning name-only on also turns the name display on; turning the name display off clears
    // name-only too; two name-only toggles return it to 0 and leave the display on.
    ToggleBrowserTextureNameOnly();
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 1);
    EXPECT_EQ(gBrowserOptions.showTextureName, 1);
    ToggleBrowserTextureName();
    EXPECT_EQ(gBrowserOptions.showTextureName, 0);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
    ToggleBrowserTextureName();
    EXPECT_EQ(gBrowserOptions.showTextureName, 1);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
    ToggleBrowserTextureNameOnly();
    ToggleBrowserTextureNameOnly();
    EXPECT_EQ(gBrowserOptions.showTextureName, 1);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
}

TEST_F(SettingsSectionsTest, RenderDefaultsTakeTheBrowserValues) {
    gBrowserOptions.previewSize = 0;
    gBrowserOptions.showTextureName = 1;
    // SetDefaults takes the browser's current size and name switch rather than fixed values, so
    // the 0 and 1 here replace the usual 64 and 0.
    theSettings.render.SetDefaults();
    EXPECT_EQ(theSettings.render.previewSize, 0);
    EXPECT_EQ(theSettings.render.showTextureName, 1);
}

}  // namespace
