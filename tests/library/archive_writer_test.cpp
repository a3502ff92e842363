/*
 * Tests the archive writers by building VLOD and KVA archives from sample folders or inline entry
 * lists, then reopening them with lod_t and kva_t and comparing every entry byte for byte. Small
 * fixed inputs pin the exact bytes on disk, and for VLOD the packed body is unpacked with
 * pack_UnpackFile so its header and records can be checked too. Refused inputs must return an
 * error text, leave an existing archive untouched and leave no .part file behind. The built
 * make_archive tool is run as a child process to check its exit codes. The editor archive the
 * build produces is compared against the folder it was packed from.
 */
#include "library/archive_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "library/kva.h"
#include "library/lod.h"
#include "library/memfile.h"
#include "library/pack.h"
#include "library/pictures_pcx.h"
#include "platform/os/process.h"
#include "tests/library/archive_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using archive_bytes::Bytes;
using archive_bytes::ReadAll;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Reads a 32-bit little-endian value from four bytes starting at at, so the caller must keep at +
// 3 inside b. The top byte is cast before the shift by 24 so a set high bit is not shifted through
// a signed int. Example: bytes 0x10 0x27 0 0 give 16 + 0x27 * 256 = 10000.
uint32_t Little(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Big-endian counterpart of Little: the byte at at is the most significant and is cast first for
// the same reason.
uint32_t Big(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// A folder of files that exercise the coder: text, binary noise, long runs, one byte.
struct SampleFolder {
    // Owns the temporary folder that holds both the input folder and any archives a test writes
    // next to it.
    TempDir dir;
    std::string folder;
    // Names and contents as written to disk, kept so tests can compare what the readers return
    // against them.
    std::vector<std::pair<std::string, Bytes>> files;

    // with_empty adds a zero-length file; the KVA tests pass false because the KVA writer refuses
    // empty entries.
    explicit SampleFolder(bool with_empty) {
        folder = (dir.path() / "in").string();
        fs::create_directory(folder);
        // A fixed seed gives the same noise on every run, so a failure repeats.
        std::mt19937 random(6);
        Bytes noise(70000);
        for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
        const std::string text = "light 1 0 0\r\nplayer 0 1 0\r\n";
        // The upper-case "Mixed.PCX" checks sorting and case handling, zeros.raw gives one long
        // run, and "one" is a single byte with no extension.
        files = {{"alpha.txt", Bytes(text.begin(), text.end())},
                 {"noise.bin", noise},
                 {"zeros.raw", Bytes(100000, 0)},
                 {"Mixed.PCX", Bytes{0x0A, 5, 1, 8}},
                 {"one", Bytes{'1'}}};
        if (with_empty) files.push_back({"empty.txt", {}});
        for (const auto& [name, bytes] : files) WriteBytes(folder + "/" + name, bytes);
    }
};

// On failure the error text is reported but the partly filled list is still returned, so the
// calling test goes on and shows what it got.
std::vector<archive_source_t> ReadFolder(const std::string& folder) {
    std::vector<archive_source_t> files;
    std::string error;
    EXPECT_TRUE(archive_ReadFolder(folder.c_str(), files, error)) << error;
    return files;
}

TEST(ArchiveWriterTest, FolderIsReadWholeAndSortedByName) {
    SampleFolder sample(true);
    const std::vector<archive_source_t> files = ReadFolder(sample.folder);
    std::vector<std::string> names;
    for (const archive_source_t& f : files) names.push_back(f.name);
    // Sorting is by byte value, so "Mixed.PCX" ('M' is 0x4D) comes before "alpha.txt" ('a' is
    // 0x61).
    EXPECT_EQ(names, (std::vector<std::string>{"Mixed.PCX", "alpha.txt", "empty.txt", "noise.bin", "one",
                                               "zeros.raw"}));
    // Each sample file must appear under its own name with unchanged contents.
    for (const auto& [name, bytes] : sample.files) {
        bool found = false;
        for (const archive_source_t& f : files) {
            if (f.name == name) {
                found = true;
                EXPECT_EQ(f.data, bytes) << name;
            }
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(ArchiveWriterTest, VlodFromAFolderOpensAndEveryEntryReadsBack) {
    SampleFolder sample(true);
    const std::string path = sample.dir.file("out.dat");
    std::string error;
    ASSERT_TRUE(lod_WriteArchive(path.c_str(), ReadFolder(sample.folder), error)) << error;
    // A successful write must leave no temporary .part file next to the archive.
    EXPECT_FALSE(fs::exists(path + ".part"));

    lod_t lod(path.c_str());
    ASSERT_EQ(lod.NumEntries(), static_cast<int>(sample.files.size()));
    for (const auto& [name, bytes] : sample.files) {
        SCOPED_TRACE(name);
        std::unique_ptr<file_t> file(lod.OpenRead(name.c_str()));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(*file), bytes);
    }
    std::vector<std::string> listed;
    // FindFirst and FindNext walk the names matching the pattern; "*.txt" yields the two text
    // files in sorted order.
    for (const char* n = lod.FindFirst("*.txt"); n; n = lod.FindNext()) listed.push_back(n);
    EXPECT_EQ(listed, (std::vector<std::string>{"alpha.txt", "empty.txt"}));
}

TEST(ArchiveWriterTest, VlodLayoutIsByteExact) {
    TempDir dir;
    const std::string path = dir.file("Layout.DAT");
    std::string error;
    ASSERT_TRUE(lod_WriteArchive(path.c_str(), {{"b.txt", {'B', 'B'}}, {"a", {'A'}}}, error)) << error;
    const Bytes file = ReadBytes(path);

    // 18 bytes of archive header plus a 21-byte entry: a 13-byte name and two 4-byte lengths.
    ASSERT_GE(file.size(), 18u + 21u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'V', 'L', 'O', 'D'}));
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 12), Bytes(8, 0));
    // The value at offset 12 is checked as a fixed number.
    EXPECT_EQ(Little(file, 12), 10101u);
    EXPECT_EQ(file[16], 0);
    EXPECT_EQ(file[17], 0);
    // One old-form entry: plain 13-byte name, big-endian lengths, the data to the end.
    Bytes name_field(file.begin() + 18, file.begin() + 31);
    // The single entry's name field holds the archive file's own name, zero-padded to 13 bytes,
    // not the name of any entry.
    EXPECT_EQ(name_field, (Bytes{'L', 'a', 'y', 'o', 'u', 't', '.', 'D', 'A', 'T', 0, 0, 0}));
    // The first big-endian length is the packed size: everything after the 39 bytes of headers.
    EXPECT_EQ(Big(file, 31), file.size() - 39);

    // Wraps the file bytes in a memory file; seeking to 18 puts the reader at the entry, so
    // pack_UnpackFile reads its lengths and unpacks the body.
    smemfile_t input("layout", const_cast<uint8_t*>(file.data()), static_cast<long>(file.size()), true);
    ASSERT_EQ(input.Seek(18, 0), 0);
    PACKINFO_STC info;
    ASSERT_TRUE(pack_UnpackFile(input, info, 0));
    const Bytes body(info.data, info.data + info.length);
    // info.data is released with delete[] once its bytes are copied into body.
    delete[] info.data;
    // The second big-endian length is the unpacked body size.
    EXPECT_EQ(Big(file, 35), body.size());

    // Body: header, the data in entry order, then the records.
    ASSERT_EQ(body.size(), 16u + 3u + 2u * 56u);
    // 16 header bytes, then 3 data bytes ("BB" and "A"), then two 56-byte records, 131 in all.
    // Header words: 0, the entry count 2, the record offset 19 (16 + 3), and 0.
    EXPECT_EQ(Little(body, 0), 0u);
    EXPECT_EQ(Little(body, 4), 2u);
    EXPECT_EQ(Little(body, 8), 19u);
    EXPECT_EQ(Little(body, 12), 0u);
    // Data follows the order the entries were given, not sorted order, so "b.txt" comes before
    // "a".
    EXPECT_EQ(Bytes(body.begin() + 16, body.begin() + 19), (Bytes{'B', 'B', 'A'}));
    Bytes first(body.begin() + 19, body.begin() + 19 + 56);
    Bytes expected_first(40, 0);
    std::memcpy(expected_first.data(), "b.txt", 5);
    // A record is a 40-byte zero-padded name, a little-endian offset (16, where the data starts),
    // a length (2) and eight zero bytes.
    expected_first.insert(expected_first.end(), {16, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(first, expected_first);
    // The second record starts at 19 + 56; its data offset is 18 (16 + 2 bytes of "BB") and its
    // length 1.
    EXPECT_EQ(Little(body, 19 + 56 + 40), 18u);
    EXPECT_EQ(Little(body, 19 + 56 + 44), 1u);
}

TEST(ArchiveWriterTest, VlodOfEmptyFilesOnlyStillOpens) {
    TempDir dir;
    const std::string path = dir.file("empty.dat");
    std::string error;
    // An archive whose only entry is empty has no data bytes but must still open and list that
    // entry with length 0.
    ASSERT_TRUE(lod_WriteArchive(path.c_str(), {{"nothing", {}}}, error)) << error;
    lod_t lod(path.c_str());
    ASSERT_EQ(lod.NumEntries(), 1);
    std::unique_ptr<file_t> file(lod.OpenRead("nothing"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLen(), 0);
}

TEST(ArchiveWriterTest, KvaFromAFolderInBothFormsOpensAndEveryEntryReadsBack) {
    SampleFolder sample(false);
    // Magic 1 writes the new form with a "KVA2" prefix, 0 the old form without it; IsNewForm must
    // report which form was read.
    for (int magic : {1, 0}) {
        SCOPED_TRACE(magic);
        const std::string path = sample.dir.file(magic ? "new.kva" : "old.kva");
        std::string error;
        ASSERT_TRUE(kva_WriteArchive(path.c_str(), ReadFolder(sample.folder), magic, error)) << error;
        const Bytes bytes = ReadBytes(path);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4) == (Bytes{'K', 'V', 'A', '2'}), magic == 1);

        kva_t kva(path.c_str());
        ASSERT_EQ(kva.NumEntries(), static_cast<int>(sample.files.size()));
        EXPECT_EQ(kva.IsNewForm(), magic);
        for (const auto& [name, data] : sample.files) {
            SCOPED_TRACE(name);
            std::unique_ptr<file_t> file(kva.OpenRead(name.c_str()));
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(ReadAll(*file), data);
        }
        std::vector<std::string> listed;
        // "*.*" lists every entry, sorted in the same byte order as the folder.
        for (const char* n = kva.FindFirst("*.*"); n; n = kva.FindNext()) listed.push_back(n);
        EXPECT_EQ(listed,
                  (std::vector<std::string>{"Mixed.PCX", "alpha.txt", "noise.bin", "one", "zeros.raw"}));
    }
}

TEST(ArchiveWriterTest, KvaLayoutIsByteExact) {
    TempDir dir;
    const std::string path = dir.file("l.kva");
    std::string error;
    for (int magic : {1, 0}) {
        SCOPED_TRACE(magic);
        // The same path is reused for both forms, so each write replaces the previous archive.
        ASSERT_TRUE(kva_WriteArchive(path.c_str(), {{"ab", {'x'}}}, magic, error)) << error;
        const Bytes bytes = ReadBytes(path);
        // "x" packs to one group: a flag byte with bit 0 set and the literal.
        Bytes expected = magic ? Bytes{'K', 'V', 'A', '2'} : Bytes{};
        // The new form has a 32-byte name field whose name bytes are XORed with kPackNameMask
        // while the zero padding stays zero; the old form has a plain 13-byte field.
        Bytes name(magic ? 32 : 13, 0);
        name[0] = magic ? 'a' ^ kPackNameMask : 'a';
        name[1] = magic ? 'b' ^ kPackNameMask : 'b';
        expected.insert(expected.end(), name.begin(), name.end());
        // Two big-endian lengths: the packed size 2 (flag byte and literal) and the original size
        // 1.
        expected.insert(expected.end(), {0, 0, 0, 2, 0, 0, 0, 1});
        expected.insert(expected.end(), {0x01, 'x'});
        EXPECT_EQ(bytes, expected);
    }
}

TEST(ArchiveWriterTest, FilesThatDoNotFitTheFormatAreRefusedAndTheOldArchiveStays) {
    TempDir dir;
    const std::string path = dir.file("keep.dat");
    // The existing "old" content lets each refused write be checked for leaving the archive
    // untouched.
    WriteBytes(path, Bytes{'o', 'l', 'd'});
    const std::string long13(13, 'n');
    const std::string long32(32, 'n');
    const std::string long40(40, 'n');

    struct Case {
        const char* what;
        int kind;  // 0 VLOD, 1 KVA with magic, 2 KVA without
        std::vector<archive_source_t> files;
    };
    // Name limits follow the field widths seen in the layout tests (40, 32 and 13 bytes), and a
    // name of exactly that length is refused. Names with bytes of 0x80 or more, control
    // characters, or duplicates that differ only in case are refused, as are empty entries in
    // either KVA form.
    const std::vector<Case> cases = {
        {"no files (VLOD)", 0, {}},
        {"no files (KVA)", 1, {}},
        {"VLOD name of 40 characters", 0, {{long40, {'x'}}}},
        {"new-form name of 32 characters", 1, {{long32, {'x'}}}},
        {"old-form name of 13 characters", 2, {{long13, {'x'}}}},
        {"name with a byte of 0x80", 0, {{"caf\xE9", {'x'}}}},
        {"name with a control character", 1, {{"a\tb", {'x'}}}},
        {"names equal without regard to case", 0, {{"Light.gem", {'x'}}, {"light.GEM", {'y'}}}},
        {"empty entry in a KVA", 1, {{"a", {'x'}}, {"empty", {}}}},
        {"empty entry in an old-form KVA", 2, {{"empty", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const bool ok = c.kind == 0 ? lod_WriteArchive(path.c_str(), c.files, error)
                                    : kva_WriteArchive(path.c_str(), c.files, c.kind == 1, error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
        EXPECT_FALSE(fs::exists(path + ".part"));
    }
    // The longest names that fit are taken.
    std::string error;
    // One byte under each field width is accepted: 39 for VLOD, 31 for the new KVA form, 12 for
    // the old.
    EXPECT_TRUE(lod_WriteArchive(path.c_str(), {{std::string(39, 'n'), {'x'}}}, error)) << error;
    EXPECT_TRUE(kva_WriteArchive(path.c_str(), {{std::string(31, 'n'), {'x'}}}, 1, error)) << error;
    EXPECT_TRUE(kva_WriteArchive(path.c_str(), {{std::string(12, 'n'), {'x'}}}, 0, error)) << error;
}

TEST(ArchiveWriterTest, UnreadableFoldersAreRefused) {
    TempDir dir;
    std::vector<archive_source_t> files;
    std::string error;
    // A missing folder is refused with an error text.
    EXPECT_FALSE(archive_ReadFolder(dir.file("missing").c_str(), files, error));
    EXPECT_FALSE(error.empty());

    fs::create_directories(dir.path() / "nested" / "sub");
    WriteBytes(dir.file("nested/a.txt"), Bytes{'a'});
    error.clear();
    // A folder holding a subfolder is refused, and the error text names the subfolder.
    EXPECT_FALSE(archive_ReadFolder(dir.file("nested").c_str(), files, error));
    EXPECT_NE(error.find("sub"), std::string::npos);
}

// The program itself, as the build runs it.
int RunTool(const std::vector<std::string>& args) {
    // Runs the make_archive program from the build folder with "make_archive" as its first
    // argument and returns its exit status. If the process cannot start, the result is -100 -
    // error, so an error code of 2 gives -102, which no test treats as success.
    plat::ProcessStart start;
    start.program = testing_support::BuildDir() + "/tools/make_archive";
    start.args = {"make_archive"};
    start.args.insert(start.args.end(), args.begin(), args.end());
    pid_t pid = 0;
    int error = 0;
    if (!plat::StartProcess(start, &pid, &error)) return -100 - error;
    return plat::WaitProcess(pid);
}

TEST(MakeArchiveToolTest, PacksAFolderInEachKind) {
    SampleFolder sample(false);
    const std::string vlod = sample.dir.file("tool.dat");
    const std::string kva = sample.dir.file("tool.kva");
    const std::string old = sample.dir.file("tool-old.kva");
    // The kinds vlod, kva and kva-old select VLOD, new-form KVA and old-form KVA.
    ASSERT_EQ(RunTool({"vlod", sample.folder, vlod}), 0);
    ASSERT_EQ(RunTool({"kva", sample.folder, kva}), 0);
    ASSERT_EQ(RunTool({"kva-old", sample.folder, old}), 0);
    lod_t a(vlod.c_str());
    kva_t b(kva.c_str());
    kva_t c(old.c_str());
    EXPECT_EQ(a.NumEntries(), static_cast<int>(sample.files.size()));
    EXPECT_EQ(b.NumEntries(), static_cast<int>(sample.files.size()));
    EXPECT_EQ(b.IsNewForm(), 1);
    EXPECT_EQ(c.NumEntries(), static_cast<int>(sample.files.size()));
    EXPECT_EQ(c.IsNewForm(), 0);

    // An unknown kind or a missing argument exits with 2; a folder that cannot be read exits with
    // 1.
    EXPECT_EQ(RunTool({"zip", sample.folder, vlod}), 2);
    EXPECT_EQ(RunTool({"vlod", sample.folder}), 2);
    EXPECT_EQ(RunTool({"vlod", sample.dir.file("missing"), vlod}), 1);
}

// The editor data archive that the build packs from data/zivs and the
// generated level palette.
TEST(EditorDataArchiveTest, HoldsEveryDataFileAndItsIconShapesAreWellFormed) {
    // ZIV_TEST_DATA must be set; the source folder is data/zivs two levels above it.
    const char* test_data = std::getenv("ZIV_TEST_DATA");
    ASSERT_NE(test_data, nullptr);
    const fs::path source = fs::path(test_data).parent_path().parent_path() / "data" / "zivs";
    const std::string archive = testing_support::BuildDir() + "/ZIVS.DAT";
    ASSERT_TRUE(fs::exists(archive));
    lod_t lod(archive.c_str());

    int files = 0;
    // Every file in the source folder must be in the archive with the same bytes.
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        ++files;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::unique_ptr<file_t> file(lod.OpenRead(name.c_str()));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(*file), ReadBytes(entry.path().string()));
    }
    // One entry more than the source folder: the generated palette.pcx.
    EXPECT_EQ(lod.NumEntries(), files + 1);

    // The default level palette: a picture of its 256 colours, palette at the end.
    {
        std::unique_ptr<file_t> file(lod.OpenRead("palette.pcx"));
        ASSERT_NE(file, nullptr);
        const Bytes bytes = ReadAll(*file);
        std::vector<palentry_t> palette(256);
        int width = 0, height = 0, depth = 0;
        // With null pixel outputs only the palette and size are read; 1 means success.
        ASSERT_EQ(pictures_ReadPCX(bytes.data(), int(bytes.size()), nullptr, nullptr, palette.data(), &width,
                                   &height, &depth),
                  1);
        // One pixel per colour, 256 in all, at a depth of 1.
        EXPECT_EQ(width * height, 256);
        EXPECT_EQ(depth, 1);
        std::set<std::vector<uint8_t>> colours;
        for (const palentry_t& c : palette) colours.insert({c.red, c.green, c.blue});
        // More than 200 distinct red, green, blue triples.
        EXPECT_GT(colours.size(), 200u) << "a palette of many colours";
    }

    std::vector<std::string> shapes;
    for (const char* n = lod.FindFirst("*.gem"); n; n = lod.FindNext()) shapes.push_back(n);
    EXPECT_EQ(shapes,
              (std::vector<std::string>{"light.gem", "mdl.gem", "path.gem", "player.gem", "sound.gem"}));
    for (const std::string& name : shapes) {
        SCOPED_TRACE(name);
        std::unique_ptr<file_t> file(lod.OpenRead(name.c_str()));
        ASSERT_NE(file, nullptr);
        const Bytes bytes = ReadAll(*file);
        ASSERT_GE(bytes.size(), 8u);
        // A shape starts with "GEOM" and little-endian 16-bit vertex and edge counts at offsets 4
        // and 6.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'G', 'E', 'O', 'M'}));
        const size_t vertices = bytes[4] | bytes[5] << 8;
        const size_t edges = bytes[6] | bytes[7] << 8;
        EXPECT_GT(vertices, 0u);
        EXPECT_LE(vertices, 256u);
        EXPECT_GT(edges, 0u);
        EXPECT_LE(edges, 1000u);
        // The size must be exactly 8 + 3 bytes per vertex + 2 bytes per edge; 4 vertices and 5
        // edges give 8 + 12 + 10 = 30.
        ASSERT_EQ(bytes.size(), 8 + 3 * vertices + 2 * edges);
        // Each edge byte is a vertex index and must be below the vertex count.
        for (size_t i = 8 + 3 * vertices; i < bytes.size(); ++i) EXPECT_LT(bytes[i], vertices);
    }
}

}  // namespace
