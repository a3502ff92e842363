// The settings file: records written in file order with stamp 0, byte-exact
// payloads, and the load rules for stamps, doubles, unknown ids, bad lengths
// and sections that cannot read their record.

#include "editor/document/settings/settings_store.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/document/commands/shortcut_table.h"
#include "editor/document/textures/browser_options.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using core_test::Bytes;
using core_test::CoreTest;
using core_test::FileRecord;
using core_test::SplitRecords;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each test gets a fresh temporary directory with ZIVS.CFG in it. The assert makes sure the path
// fits fileName before it is copied, so a cut path cannot send Save somewhere else.
class SettingsStoreTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        path_ = dir_.file("ZIVS.CFG");
        ASSERT_LT(path_.size(), sizeof theSettings.fileName);
        CopySettingsText(theSettings.fileName, path_.c_str());
    }

    // Save writes to fileName, then the file is read back and split into id, stamp and body
    // records, so tests check the bytes on disk rather than the memory state.
    std::vector<FileRecord> SaveAndSplit() {
        theSettings.Save();
        return SplitRecords(ReadBytes(path_));
    }

    // Returns the first record with the id; section 6 is written twice, so this gives the first of
    // the two.
    static const FileRecord* Find(const std::vector<FileRecord>& records, int id) {
        for (const FileRecord& r : records)
            if (r.id == id) return &r;
        return nullptr;
    }

    // Load runs on top of whatever the globals already hold, so tests that load more than once
    // reset the globals and fileName first.
    void LoadFrom(const Bytes& bytes) {
        WriteBytes(path_, bytes.data);
        theSettings.Load();
    }

    TempDir dir_;
    std::string path_;
};

// --- Expected payloads of the defaults, built by hand.

Bytes EditorDefaults() {
    // Twelve ints up to hollowWall, then rotateSnap, reserved52, reserved56, snapMode and
    // gridSize, then nine ints: 48 + 20 + 36 = 104 bytes, which puts snapping at offset 8 and
    // renderCaps3D at 88.
    Bytes b;
    for (int v : {1, 1, 1, 0, 1, 1, 0, 1, 20, 16, 16, 16}) b.I32(v);
    b.F32(15.0f).I32(10).F32(0.92f).I32(0).F32(16.0f);
    for (int v : {8, 1, 1, 0, 0, 0, 0, 16, 16}) b.I32(v);
    return b;
}

Bytes GeneralDefaults() {
    Bytes b;
    // Eighteen 4-byte words, 72 bytes; the tests below edit byte 0 (animatedTextures) and byte 4
    // (autoCenter).
    for (int v : {1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0}) b.I32(v);
    return b;
}

Bytes RenderDefaults() {
    Bytes b;
    // Sixteen style words (64 bytes) and two 64-byte renderer names make 192 bytes, so the 3-D
    // name starts at 128, and the four trailing words, browser values included, end at 208.
    for (int v : {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}) b.I32(v);
    b.Chars("BYXBase.DLL", 64).Chars("BYXBase.DLL", 64);
    return b.I32(0).I32(64).I32(0).I32(0);
}

Bytes ViewStateDefaults() {
    Bytes b;
    // A slot count, then 16 slots of six 4-byte words each: 4 + 16 * 24 = 388 bytes, so slot n
    // starts at 4 + 24 * n.
    b.I32(4);
    for (int i = 0; i < 16; ++i) {
        const int kinds[4] = {1, 4, 2, 8};
        b.I32(i < 4 ? kinds[i] : 0).I32(0).I32(0).I32(0).I32(0).I32(0);
    }
    return b;
}

Bytes ShortcutDefaults() {
    const int pairs[][2] = {
        {11, 0x1005A}, {14, 0x10043}, {15, 0x2002D},  {16, 0x2E},    {17, 0x10044}, {18, 0x2D},  {62, 0x47},
        {63, 0x10047}, {64, 0x40047}, {65, 0x10021},  {66, 0x10022}, {84, 0x74},    {85, 0x75},  {86, 0x76},
        {93, 0x24},    {94, 0x10054}, {96, 0x6D},     {97, 0x6B},    {120, 0x26},   {121, 0x28}, {122, 0x27},
        {123, 0x25},   {124, 0x5A},   {125, 0x4005A}, {126, 0x68},   {127, 0x62},   {128, 0x66}, {129, 0x64}};
    Bytes b;
    // A count, then 28 command and key pairs: 4 + 28 * 8 = 228 bytes.
    b.I32(static_cast<int32_t>(std::size(pairs)));
    for (const auto& p : pairs) b.I32(p[0]).I32(p[1]);
    return b;
}

Bytes ColorDefaults() {
    Bytes b;
    b.I32(27);
    // The values come from CColorPrefs itself, so only the layout is checked here: a count of 27,
    // then 27 pairs, 220 bytes in all.
    for (const EditorColor& row : CColorPrefs().rows) b.I32(row.nameId).I32(row.rgb);
    return b;
}

Bytes BuildDefaults() {
    Bytes b;
    for (int v : {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}) b.I32(v);
    // Twelve flags (48 bytes), then two 128-byte option fields: quiet lands at offset 32 and
    // buildOptions at 176. compilerOptions is not part of the record.
    return b.Chars("-wnd -d hires", 128).Chars("", 128);
}

Bytes FileTypeDefaults() {
    const char* patterns[] = {"*.skr", "*.pcx", "*.bmp", "*.tga", "*.$$w", "*.wad", "*.mdl", "*.hmp",
                              "*.wav", "*.ogg", "*.lvc", "*.lvx", "*.qle", "*.map", "*.$$m"};
    const int modes[] = {2, 1, 1, 1, 3, 3, 2, 2, 1, 1, 4, 4, 4, 4, 4};
    Bytes b;
    // A row count of 15 and a program count of 0; each row is an 8-byte pattern, a mode and a
    // program, 16 bytes.
    b.I32(15).I32(0);
    for (int i = 0; i < 15; ++i) b.Chars(patterns[i], 8).I32(modes[i]).I32(-2);
    // The trailer holds the byte count of rows and program records, here 15 * 16 = 240, which
    // makes a 252-byte body.
    return b.I32(15 * 16);
}

TEST_F(SettingsStoreTest, SaveWritesEveryRecordInFileOrderWithStampZero) {
    // The stamp is changed only in memory; the save must still write 0 for this section.
    theSettings.Section(10)->stamp = 5;  // a stamp read earlier is never written
    const auto records = SaveAndSplit();
    std::vector<int> ids;
    for (const FileRecord& r : records) {
        ids.push_back(r.id);
        EXPECT_EQ(r.stamp, 0) << "section " << r.id;
    }
    // The thirteen sections, then the record of every shortcut key as a
    // second section-6 record.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 8, 7, 4, 5, 6, 9, 10, 11, 12, 13, 6}));
}

TEST_F(SettingsStoreTest, DefaultRecordsAreByteExact) {
    const auto records = SaveAndSplit();
    struct Case {
        int id;
        Bytes body;
    };
    const Case cases[] = {
        {1, Bytes().Chars("K4ZI", 4).I32(0x1500)},
        {2, Bytes().Chars("", 64)},
        {3, EditorDefaults()},
        {8, GeneralDefaults()},
        {7, RenderDefaults()},
        {4, ViewStateDefaults()},
        {5, Bytes().Chars("work", 260)},
        {6, ShortcutDefaults()},
        {9, ColorDefaults()},
        {10, BuildDefaults()},
        {11, Bytes().I32(0)},
        {12, Bytes().I32(0)},
        {13, FileTypeDefaults()},
    };
    for (const Case& c : cases) {
        const FileRecord* r = Find(records, c.id);
        ASSERT_NE(r, nullptr) << "section " << c.id;
        EXPECT_EQ(r->body, c.body.data) << "section " << c.id;
    }
    // Body lengths are checked separately from the contents, so a layout change shows up as a size
    // mismatch as well.
    const int32_t lengths[][2] = {{1, 8},  {2, 64},  {3, 104},  {4, 388}, {5, 260}, {6, 228}, {7, 208},
                                  {8, 72}, {9, 220}, {10, 304}, {11, 4},  {12, 4},  {13, 252}};
    for (const auto& l : lengths) EXPECT_EQ(static_cast<int32_t>(Find(records, l[0])->body.size()), l[1]);
}

TEST_F(SettingsStoreTest, ChangedFieldsLandAtTheirOffsets) {
    theSettings.mainWindow.placementValid = 1;
    theSettings.mainWindow.placement.length = 44;
    theSettings.mainWindow.placement.showCmd = 3;
    theSettings.mainWindow.placement.normalPosition = {10, 20, 300, 400};
    theSettings.mainWindow.clientRect = {0, 0, 1024, 768};
    gSettings.editor.renderCaps3D = 0x22000;
    gSettings.viewState.slots[5] = {8, 1, 2, 3, 4, 1};
    CopySettingsText(theSettings.render.renderer3DName, "BYXFast.DLL");
    CopySettingsText(theSettings.build.buildOptions, "-close");
    const auto records = SaveAndSplit();

    // In the 64-byte window record, placementValid sits at 0 and the placement starts at 4 (length
    // at 4, showCmd at 12, normalPosition from 32 to 44); clientRect starts at 48, so right is at
    // 56 and bottom at 60.
    const auto& window = Find(records, 2)->body;
    EXPECT_EQ(core_test::ReadI32(window, 0), 1);
    EXPECT_EQ(core_test::ReadI32(window, 4), 44);
    EXPECT_EQ(core_test::ReadI32(window, 12), 3);
    EXPECT_EQ(core_test::ReadI32(window, 32), 10);
    EXPECT_EQ(core_test::ReadI32(window, 44), 400);
    EXPECT_EQ(core_test::ReadI32(window, 56), 1024);
    EXPECT_EQ(core_test::ReadI32(window, 60), 768);
    EXPECT_EQ(core_test::ReadI32(Find(records, 3)->body, 88), 0x22000);
    const auto& slots = Find(records, 4)->body;
    // Slot 5 starts at 4 + 24 * 5 = 124, and its sixth word is 20 bytes further on.
    EXPECT_EQ(core_test::ReadI32(slots, 4 + 24 * 5), 8);
    EXPECT_EQ(core_test::ReadI32(slots, 4 + 24 * 5 + 20), 1);
    // The 3-D name follows the 64 bytes of style words and the 64-byte 2-D name: 64 + 64 = 128.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Find(records, 7)->body[128])), "BYXFast.DLL");
    // buildOptions follows the 48 bytes of flags and the 128-byte engine options: 48 + 128 = 176.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Find(records, 10)->body[176])), "-close");
}

TEST_F(SettingsStoreTest, ReloadRestoresEveryStoredField) {
    theSettings.header.layoutVersion = 5330;
    theSettings.mainWindow.placementValid = 1;
    theSettings.mainWindow.clientRect = {1, 2, 3, 4};
    gSettings.editor.snapping = 0;
    gSettings.editor.rotateSnap = 7.5f;
    gSettings.editor.duplicateOffsetY = 32;
    gSettings.general.unsavedQuery = 0;
    gSettings.general.attachActionToView = 1;
    theSettings.render.gouraud3D = 1;
    CopySettingsText(theSettings.render.renderer2DName, "BYXOther.DLL");
    gSettings.viewState.slotCount = 5;
    gSettings.viewState.slots[4] = {2, 10, 20, 30, 40, 0};
    CopySettingsText(theSettings.folders.workFolder, "/levels/work");
    // Asserted so that a later mismatch cannot come from the key having been refused in the first
    // place.
    ASSERT_EQ(SetShortcutKey(0x10058, 13, gShortcutTable.data(), gShortcutCount), 1);
    gSettings.colors.rows[kColorGrid].rgb = 0x123456;
    theSettings.build.quiet = 0;
    CopySettingsText(theSettings.build.engineOptions, "-d lores");
    gSettings.session.reservedWord = 9;
    const uint8_t blob[] = {1, 2, 3};
    theSettings.blobs.Set("BYXBase.DLL", blob, 3);
    theSettings.Save();

    core_test::ResetCoreGlobals();
    // After the reset, fileName is set again before Load so the file just saved is the one read.
    CopySettingsText(theSettings.fileName, path_.c_str());
    theSettings.Load();

    EXPECT_EQ(theSettings.header.layoutVersion, 5330);
    EXPECT_EQ(theSettings.mainWindow.placementValid, 1);
    EXPECT_EQ(theSettings.mainWindow.clientRect.bottom, 4);
    EXPECT_EQ(gSettings.editor.snapping, 0);
    EXPECT_EQ(gSettings.editor.rotateSnap, 7.5f);
    EXPECT_EQ(gSettings.editor.duplicateOffsetY, 32);
    EXPECT_EQ(gSettings.general.unsavedQuery, 0);
    EXPECT_EQ(gSettings.general.attachActionToView, 1);
    EXPECT_EQ(theSettings.render.gouraud3D, 1);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXOther.DLL");
    EXPECT_EQ(gSettings.viewState.slotCount, 5);
    EXPECT_EQ(gSettings.viewState.slots[4].right, 30);
    EXPECT_STREQ(theSettings.folders.workFolder, "/levels/work");
    EXPECT_EQ(FindShortcutByCommand(13)->key, 0x10058);
    EXPECT_EQ(gSettings.colors.rows[kColorGrid].rgb, 0x123456);
    EXPECT_EQ(theSettings.build.quiet, 0);
    EXPECT_STREQ(theSettings.build.engineOptions, "-d lores");
    EXPECT_EQ(gSettings.session.reservedWord, 9);
    const void* data = nullptr;
    int32_t length = 0;
    // The blob was stored as "BYXBase.DLL", and the lower-case lookup still finds it.
    ASSERT_EQ(theSettings.blobs.Get("byxbase.dll", &data, &length), 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::memcmp(data, blob, 3), 0);
    for (int id = 1; id <= 13; ++id) EXPECT_EQ(theSettings.Section(id)->loaded, 1) << id;
}

TEST_F(SettingsStoreTest, FreshEditorWithoutFileHasTheDefaults) {
    // With no file present, Load leaves every default in place and creates no file.
    theSettings.Load();  // no file there
    EXPECT_EQ(gSettings.viewState.slotCount, 4);
    EXPECT_EQ(gSettings.viewState.slots[0].kind, kViewTop);
    EXPECT_EQ(gSettings.viewState.slots[1].kind, kViewFront);
    EXPECT_EQ(gSettings.viewState.slots[2].kind, kViewSide);
    EXPECT_EQ(gSettings.viewState.slots[3].kind, kView3D);
    EXPECT_STREQ(theSettings.folders.workFolder, "work");
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXBase.DLL");
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXBase.DLL");
    EXPECT_STREQ(theSettings.build.engineOptions, "-wnd -d hires");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SettingsStoreTest, EmptyFileGivesDefaults) {
    LoadFrom(Bytes());
    EXPECT_EQ(gSettings.editor.snapSize, 16);
    // An empty file holds no records, so no section is marked loaded.
    for (int id = 1; id <= 13; ++id) EXPECT_EQ(theSettings.Section(id)->loaded, 0);
}

TEST_F(SettingsStoreTest, RecordOfWrongLengthIsSkippedAndReadingGoesOn) {
    Bytes body3 = EditorDefaults();
    body3.data.resize(100);
    body3.data[8] = 0;  // snapping off, were it read
    Bytes build = BuildDefaults();
    build.data[32] = 0;  // quiet off
    // The 100-byte editor record is 4 short of 104, so it is skipped whole and its cleared
    // snapping byte never applies. Reading goes on to the build record, whose quiet byte at offset
    // 32 does apply.
    LoadFrom(Bytes::Record(3, body3).Append(Bytes::Record(10, build)));
    EXPECT_EQ(gSettings.editor.snapping, 1);
    EXPECT_EQ(theSettings.Section(3)->loaded, 0);
    EXPECT_EQ(theSettings.build.quiet, 0);
}

TEST_F(SettingsStoreTest, FirstOfTwoRecordsOfASectionWins) {
    Bytes first = GeneralDefaults();
    first.data[4] = 1;  // autoCenter
    Bytes second = GeneralDefaults();
    second.data[0] = 0;  // animatedTextures off
    // The second record would turn animatedTextures off, but it is ignored.
    LoadFrom(Bytes::Record(8, first).Append(Bytes::Record(8, second)));
    EXPECT_EQ(gSettings.general.autoCenter, 1);
    EXPECT_EQ(gSettings.general.animatedTextures, 1);
}

TEST_F(SettingsStoreTest, UnknownIdEndsTheLoad) {
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    // Ids 14 and 0 lie outside 1 to 13; the load stops there, so the general record behind them is
    // never read.
    LoadFrom(Bytes::Record(14, Bytes().I32(0)).Append(Bytes::Record(8, general)));
    EXPECT_EQ(gSettings.general.autoCenter, 0);
    LoadFrom(Bytes::Record(0, Bytes().I32(0)).Append(Bytes::Record(8, general)));
    EXPECT_EQ(gSettings.general.autoCenter, 0);
}

TEST_F(SettingsStoreTest, NonZeroStampResetsOnlyThatSection) {
    theSettings.build.monochrome = 1;  // not the default: the stamp must reset it
    Bytes build = BuildDefaults();
    build.data[8] = 1;  // test map
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    // The stamped build record is not read: the section returns to its defaults, so buildTestMap
    // stays 0 and monochrome goes back from 1 to 0. It keeps stamp 1, and the general record after
    // it still loads.
    LoadFrom(Bytes::Record(10, build, 1).Append(Bytes::Record(8, general)));
    EXPECT_EQ(theSettings.build.buildTestMap, 0);
    EXPECT_EQ(theSettings.build.monochrome, 0);
    EXPECT_EQ(theSettings.Section(10)->stamp, 1);
    EXPECT_EQ(gSettings.general.autoCenter, 1);
}

TEST_F(SettingsStoreTest, LengthsOutsideTheFileEndTheLoad) {
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    // A negative length would lead back to the same header for ever; a huge
    // one past the end.
    for (int32_t length : {-12, -1, 1 << 30}) {
        core_test::ResetCoreGlobals();
        CopySettingsText(theSettings.fileName, path_.c_str());
        Bytes file;
        // A section-2 header: id, stamp 0, then the length under test.
        file.I32(2).I32(0).I32(length);
        file.Append(Bytes::Record(8, general));
        LoadFrom(file);
        EXPECT_EQ(gSettings.general.autoCenter, 0) << length;
    }
}

TEST_F(SettingsStoreTest, TruncatedHeaderOrBodyKeepsWhatWasRead) {
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    Bytes file = Bytes::Record(8, general);
    Bytes cut = Bytes::Record(10, BuildDefaults());
    cut.data.resize(100);
    // The general record before the cut build record stays applied, and the cut section is not
    // marked loaded.
    LoadFrom(file.Append(cut));
    EXPECT_EQ(gSettings.general.autoCenter, 1);
    EXPECT_EQ(theSettings.Section(10)->loaded, 0);

    Bytes half = Bytes::Record(8, general);
    half.I32(3).I32(0);  // a header cut short
    core_test::ResetCoreGlobals();
    CopySettingsText(theSettings.fileName, path_.c_str());
    LoadFrom(half);
    EXPECT_EQ(gSettings.general.autoCenter, 1);
}

TEST_F(SettingsStoreTest, SlotCountBeyondTheSlotsResetsTheLayout) {
    Bytes slots = ViewStateDefaults();
    // A count of 17 is more than the 16 slots, so the whole layout returns to its defaults,
    // including the slot 0 kind changed in byte 4.
    slots.data[0] = 17;
    slots.data[4] = 2;  // slot 0 kind side
    LoadFrom(Bytes::Record(4, slots));
    EXPECT_EQ(gSettings.viewState.slotCount, 4);
    EXPECT_EQ(gSettings.viewState.slots[0].kind, kViewTop);
}

TEST_F(SettingsStoreTest, ShortcutPairsGoThroughSetShortcutKey) {
    // Count 2 in a record of length 20: both pairs apply (Cut gets Ctrl+X;
    // Delete cannot take Ctrl+C, which Copy holds earlier in the table).
    LoadFrom(Bytes::Record(6, Bytes().I32(2).I32(13).I32(0x10058).I32(16).I32(0x10043)));
    EXPECT_EQ(FindShortcutByCommand(13)->key, 0x10058);
    EXPECT_EQ(FindShortcutByCommand(13)->appliedKey, 0x10058);
    EXPECT_EQ(FindShortcutByCommand(16)->key, 0x2E);
    EXPECT_EQ(theSettings.Section(6)->loaded, 1);
}

TEST_F(SettingsStoreTest, ShortcutCountThatDisagreesWithTheLengthStopsTheLoad) {
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    // A count of 3 needs 28 bytes, but the body has 20. The whole load stops: no pair applies, and
    // the general record behind it is not read.
    LoadFrom(Bytes::Record(6, Bytes().I32(3).I32(13).I32(0x10058).I32(4).I32(0x70))
                 .Append(Bytes::Record(8, general)));
    EXPECT_EQ(FindShortcutByCommand(13)->key, 0);
    EXPECT_EQ(gSettings.general.autoCenter, 0);
}

TEST_F(SettingsStoreTest, ShortcutRecordIgnoresItsStamp) {
    // The stamp of 7 on the shortcut record is not stored; the pair still applies, and the
    // section's stamp stays 0.
    LoadFrom(Bytes::Record(6, Bytes().I32(1).I32(13).I32(0x10058), 7));
    EXPECT_EQ(FindShortcutByCommand(13)->key, 0x10058);
    EXPECT_EQ(theSettings.Section(6)->stamp, 0);
}

TEST_F(SettingsStoreTest, ColorPairsSetTheirRowsByNameId) {
    LoadFrom(
        Bytes::Record(9, Bytes().I32(3).I32(61314).I32(0x0000FF).I32(99999).I32(1).I32(61365).I32(0x00FF00)));
    EXPECT_EQ(gSettings.colors.rows[kColorGrid].rgb, 0x0000FF);
    EXPECT_EQ(gSettings.colors.rows[kColorZAxis].rgb, 0x00FF00);
    EXPECT_EQ(gSettings.colors.rows[kColorSelect].rgb, CColorPrefs().rows[kColorSelect].rgb);
}

TEST_F(SettingsStoreTest, ColorCountThatDisagreesIsRefused) {
    // The count of 2 promises two pairs but the body holds one, so the record is refused and the
    // grid color keeps its default.
    LoadFrom(Bytes::Record(9, Bytes().I32(2).I32(61314).I32(0x0000FF)));
    EXPECT_EQ(gSettings.colors.rows[kColorGrid].rgb, CColorPrefs().rows[kColorGrid].rgb);
    EXPECT_EQ(theSettings.Section(9)->loaded, 0);
}

TEST_F(SettingsStoreTest, BlobSectionWithoutKeepingIsEmpty) {
    const uint8_t bytes[] = {9, 9};
    theSettings.blobs.Set("plugin", bytes, 2);
    gSettings.session.keepNamedBlobs = 0;
    const auto records = SaveAndSplit();
    // With keeping off, the blob record is written as a count of 0 even though an entry exists in
    // memory.
    EXPECT_EQ(Find(records, 12)->body, Bytes().I32(0).data);
}

TEST_F(SettingsStoreTest, BlobRecordsAreReadEntryByEntry) {
    Bytes body;
    // After the count, each entry is a 32-byte name, a 4-byte length and that many bytes.
    body.I32(2).Chars("first", 32).I32(2).Chars("ab", 2).Chars("second", 32).I32(1).Chars("c", 1);
    LoadFrom(Bytes::Record(12, body));
    ASSERT_EQ(theSettings.blobs.entries.size(), 2u);
    EXPECT_STREQ(theSettings.blobs.entries[1].name, "second");
    EXPECT_EQ(theSettings.blobs.entries[1].data, std::vector<uint8_t>{'c'});

    // Saved back: the same body.
    const auto records = SaveAndSplit();
    EXPECT_EQ(Find(records, 12)->body, body.data);
}

TEST_F(SettingsStoreTest, BlobEntryRunningPastItsRecordIsRefusedKeepingEarlierEntries) {
    Bytes body;
    // The second entry claims 1000 bytes but only 1 follows. The first entry stays, and the
    // section is not marked loaded.
    body.I32(2).Chars("first", 32).I32(2).Chars("ab", 2).Chars("second", 32).I32(1000).Chars("c", 1);
    LoadFrom(Bytes::Record(12, body));
    ASSERT_EQ(theSettings.blobs.entries.size(), 1u);
    EXPECT_STREQ(theSettings.blobs.entries[0].name, "first");
    EXPECT_EQ(theSettings.Section(12)->loaded, 0);
}

TEST_F(SettingsStoreTest, BlobsReadWhileNotKeptAreDropped) {
    gSettings.session.keepNamedBlobs = 0;
    // Entries read while keeping is off are dropped, yet the section still counts as loaded.
    LoadFrom(Bytes::Record(12, Bytes().I32(1).Chars("first", 32).I32(2).Chars("ab", 2)));
    EXPECT_TRUE(theSettings.blobs.entries.empty());
    EXPECT_EQ(theSettings.Section(12)->loaded, 1);
}

Bytes ProgramRecord(const std::string& program, const std::string& command) {
    // Two 260-byte fields, 520 bytes in all.
    return Bytes().Chars(program, 260).Chars(command, 260);
}

TEST_F(SettingsStoreTest, FileTypeRecordCarriesProgramsAndTrailer) {
    gFileTypes[0].program = 0;
    gProgramCommands.push_back({});
    CopySettingsText(gProgramCommands[0].program, "/usr/bin/editor");
    CopySettingsText(gProgramCommands[0].command, "\"%1\"");
    const auto records = SaveAndSplit();
    const auto& body = Find(records, 13)->body;
    // Two counts, 15 rows, one 520-byte program record and the 4-byte trailer.
    ASSERT_EQ(body.size(), 8u + 15 * 16 + 520 + 4);
    EXPECT_EQ(core_test::ReadI32(body, 0), 15);
    EXPECT_EQ(core_test::ReadI32(body, 4), 1);
    // Row 0's program field follows its 8-byte pattern and its mode: 8 + 8 + 4 = 20.
    EXPECT_EQ(core_test::ReadI32(body, 8 + 12), 0);  // row 0's program
    // The program records start after the two counts and the 240 bytes of rows.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[8 + 240])), "/usr/bin/editor");
    // The trailer counts rows and program records: 240 + 520 = 760.
    EXPECT_EQ(core_test::ReadI32(body, body.size() - 4), 15 * 16 + 520);
}

TEST_F(SettingsStoreTest, FileTypeRowFromTheFileGivesItsRowAUserProgram) {
    Bytes body;
    // One row and one program record; the row's program 0 refers to that record.
    body.I32(1).I32(1).Chars("*.wav", 8).I32(2).I32(0).Append(ProgramRecord("/usr/bin/player", "-q \"%1\""));
    body.I32(16 + 520);
    LoadFrom(Bytes::Record(13, body));
    const FileTypeRow& wav = gFileTypes[8];
    ASSERT_STREQ(wav.pattern, "*.wav");
    EXPECT_EQ(wav.mode, 2);
    ASSERT_EQ(wav.program, 0);
    EXPECT_STREQ(gProgramCommands[0].program, "/usr/bin/player");
    EXPECT_STREQ(gProgramCommands[0].command, "-q \"%1\"");
    EXPECT_EQ(gFileTypes[1].mode, 1);  // "*.pcx" not named: keeps its mode
    EXPECT_EQ(theSettings.Section(13)->loaded, 1);
}

TEST_F(SettingsStoreTest, FileTypeRecordWithAWrongTrailerChangesNothing) {
    Bytes body;
    body.I32(1).I32(1).Chars("*.wav", 8).I32(2).I32(0).Append(ProgramRecord("/usr/bin/player", "%1"));
    // The trailer is one more than the 536 bytes of row and record, so the record is refused
    // before any row or program changes.
    body.I32(16 + 520 + 1);
    LoadFrom(Bytes::Record(13, body));
    EXPECT_EQ(gFileTypes[8].mode, 1);
    EXPECT_TRUE(gProgramCommands.empty());
    EXPECT_EQ(theSettings.Section(13)->loaded, 0);
}

TEST_F(SettingsStoreTest, FileTypeCountsAboveTheLimitOrProgramsWithoutPatternsAreRefused) {
    struct Case {
        int32_t patterns, programs;
    };
    // 33 patterns, 33 programs, programs without any pattern, and a negative pattern count are
    // each refused before *.wav changes.
    for (const Case& c : {Case{33, 0}, Case{1, 33}, Case{0, 1}, Case{-1, 0}}) {
        core_test::ResetCoreGlobals();
        CopySettingsText(theSettings.fileName, path_.c_str());
        Bytes body;
        body.I32(c.patterns).I32(c.programs).Chars("*.wav", 8).I32(2).I32(0);
        LoadFrom(Bytes::Record(13, body));
        EXPECT_EQ(theSettings.Section(13)->loaded, 0) << c.patterns << " " << c.programs;
        EXPECT_EQ(gFileTypes[8].mode, 1);
    }
}

TEST_F(SettingsStoreTest, FileTypeRecordWithoutRowsIsEightBytes) {
    // An empty first pattern ends the table, so the record is just two zero counts with no
    // trailer.
    gFileTypes[0].pattern[0] = 0;  // an empty table
    const auto records = SaveAndSplit();
    EXPECT_EQ(Find(records, 13)->body, Bytes().I32(0).I32(0).data);
    ResetFileTypes();
    LoadFrom(Bytes::Record(13, Bytes().I32(0).I32(0)));
    EXPECT_EQ(theSettings.Section(13)->loaded, 1);
    // Loading the two zero counts marks the section loaded and leaves the reset table untouched.
    EXPECT_EQ(gFileTypes[0].mode, 2);
}

TEST_F(SettingsStoreTest, BrowserValuesTravelWithTheRenderSection) {
    gBrowserOptions.previewSize = 32;
    gBrowserOptions.showTextureName = 1;
    const auto records = SaveAndSplit();
    const auto& body = Find(records, 7)->body;
    // The browser size and name switch are written as the render record's words at 196 and 200.
    EXPECT_EQ(core_test::ReadI32(body, 196), 32);
    EXPECT_EQ(core_test::ReadI32(body, 200), 1);

    struct Case {
        int32_t stored, nameOnly;
        int32_t size, showName;
    };
    // 0 and the cell size or half of it are taken; other sizes are ignored.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{32, 0, 32, 0}, Case{64, 1, 64, 1}, Case{48, 0, 64, 0}}) {
        core_test::ResetCoreGlobals();
        CopySettingsText(theSettings.fileName, path_.c_str());
        Bytes render = RenderDefaults();
        // Cut back to 196 bytes so the last three words can be replaced: the size at 196, the name
        // switch at 200 left at 0, and name-only at 204.
        render.data.resize(196);
        render.I32(c.stored).I32(0).I32(c.nameOnly);
        LoadFrom(Bytes::Record(7, render));
        EXPECT_EQ(gBrowserOptions.previewSize, c.size) << c.stored;
        EXPECT_EQ(gBrowserOptions.showTextureName, c.showName) << c.stored;
        EXPECT_EQ(gBrowserOptions.textureNameOnly, c.nameOnly) << c.stored;
    }
}

// A file whose load gives up part-way loses what lies behind the fault at
// the next save: it is kept whole beside it first, over an older copy. The
// sound file written then leaves the copy alone.
TEST_F(SettingsStoreTest, ADamagedFileIsKeptBesideItBeforeItIsWrittenOver) {
    const std::string copy = path_ + ".bad";
    WriteBytes(copy, {9});
    Bytes general = GeneralDefaults();
    general.data[4] = 1;
    Bytes damaged = Bytes::Record(8, general);
    // Nothing after this header can be reached, so the build record behind it is never read.
    damaged.I32(9).I32(0).I32(1 << 20);  // a length past the end
    damaged.Append(Bytes::Record(10, BuildDefaults()));
    LoadFrom(damaged);
    EXPECT_EQ(gSettings.general.autoCenter, 1);
    theSettings.Save();
    // The copy now holds the damaged bytes exactly, replacing the older one-byte copy.
    EXPECT_EQ(ReadBytes(copy), damaged.data);
    // The new file holds all fourteen records.
    EXPECT_EQ(SplitRecords(ReadBytes(path_)).size(), 14u);
    theSettings.Load();
    theSettings.Save();
    // After a clean load, the next save leaves the copy as it was.
    EXPECT_EQ(ReadBytes(copy), damaged.data);
    // Only the file and its copy are present, so no temporary file is left behind.
    EXPECT_EQ(dir_.EntryCount(), 2u);
}

// Without its copy the damaged file is not written over; once the copy can
// be made, it is.
TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeCopiedIsNotWrittenOver) {
    const std::string copy = path_ + ".bad";
    // A directory at the copy's path blocks the copy from being made.
    std::filesystem::create_directory(copy);  // nothing can be renamed onto it
    Bytes damaged = Bytes::Record(8, GeneralDefaults());
    damaged.I32(3).I32(0);  // a header cut short
    LoadFrom(damaged);
    theSettings.Save();
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(ReadBytes(path_), damaged.data);
    std::filesystem::remove(copy);
    theSettings.Save();
    // Once the directory is gone, the copy is made and the file is rewritten.
    EXPECT_EQ(ReadBytes(copy), damaged.data);
    EXPECT_EQ(SplitRecords(ReadBytes(path_)).size(), 14u);
}

TEST_F(SettingsStoreTest, SaveThatCannotWriteLeavesTheOldFile) {
    WriteBytes(path_, {1, 2, 3});
    // The target's parent directory does not exist, so the save cannot create its file; the file
    // at path_ is another path and must stay as it was.
    CopySettingsText(theSettings.fileName, (dir_.path() / "missing" / "ZIVS.CFG").string().c_str());
    theSettings.Save();
    EXPECT_EQ(ReadBytes(path_), (std::vector<uint8_t>{1, 2, 3}));
    // No file handle is left open, and nothing new appears in the directory.
    EXPECT_EQ(theSettings.file, nullptr);
    EXPECT_EQ(dir_.EntryCount(), 1u);
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileWholeLeavingNoTemporaryFile) {
    WriteBytes(path_, {1, 2, 3});
    theSettings.Save();
    // The old three bytes are fully replaced by the fourteen records, and only the one file
    // remains.
    EXPECT_EQ(SplitRecords(ReadBytes(path_)).size(), 14u);
    EXPECT_EQ(dir_.EntryCount(), 1u);
}

}  // namespace
