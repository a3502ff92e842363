// Level source throughput: writing a generated level of a few thousand
// blocks, and reading it back item by item with every face and vertex, in
// both block body forms (argument 1: vertex lists, 0: three points per
// face). The MB counters are megabytes (10^6 bytes) of level source per
// second.
//
// Then a level of about 10,000 objects read item by item with its records
// in file order (argument 0) and reversed (argument 1): the reader finds
// records by their opening lines, so the order should not matter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/blocks/block_object.h"
#include "level/entities/light_entity.h"
#include "level/files/lvx_reader.h"
#include "level/files/lvx_writer.h"
#include "level/objects/group_object.h"
#include "level/objects/object_factory.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "library/file_name.h"

namespace {

// The default level is 50 rooms of 60 blocks, plus one light per room when the factory gives a
// light entity.
constexpr int kGroups = 50;
constexpr int kBlocksPerGroup = 60;  // 3000 blocks

// A document that answers only the level path and palette name queries; GetLevelPath returns a
// pointer into this object, valid while it lives.
class BenchDocument : public CLevelDocument {
public:
    explicit BenchDocument(const std::string& path) : levelPath_(path.c_str()) {}
    const fname_t* GetLevelPath() const override { return &levelPath_; }
    const char* GetPaletteFileName() const override { return "palette.pcx"; }

private:
    fname_t levelPath_;
};

// The six axis-aligned planes of the box from lo to hi, ordered -x, +x, -y, +y, -z, +z: each
// minimum face has a negative normal through lo and each maximum face a positive normal through
// hi, matching the six surfaces by index.
std::vector<CPlane> BoxPlanes(const CVec3& lo, const CVec3& hi) {
    std::vector<CPlane> planes(6);
    planes[0].Set(CVec3(-1, 0, 0), lo);
    planes[1].Set(CVec3(1, 0, 0), hi);
    planes[2].Set(CVec3(0, -1, 0), lo);
    planes[3].Set(CVec3(0, 1, 0), hi);
    planes[4].Set(CVec3(0, 0, -1), lo);
    planes[5].Set(CVec3(0, 0, 1), hi);
    return planes;
}

// Rooms of textured boxes in groups, with a light in each group.
CGroupObj* BuildLevel(int groupCount = kGroups, int blocksPerGroup = kBlocksPerGroup) {
    auto* root = new CGroupObj;
    root->type = OBJ_ROOT;
    root->SetName("Root");
    // (b + f) % 4 cycles the names over faces and blocks: block 5, face 0 gets textures[1],
    // "brick_red".
    const char* textures[] = {"stone01", "brick_red", "metal_floor2", "wood_plank"};
    for (int g = 0; g < groupCount; ++g) {
        auto* group = new CGroupObj;
        group->SetName(("room" + std::to_string(g)).c_str());
        // Rooms sit on a grid ten wide at 1024-unit steps: room 23 is at (3072, 2048, 0).
        group->position.Set(float(g % 10) * 1024.0f, float(g / 10) * 1024.0f, 0.0f);
        for (int b = 0; b < blocksPerGroup; ++b) {
            std::vector<CSurface> surfaces(6);
            for (int f = 0; f < 6; ++f) {
                surfaces[size_t(f)].SetTexture(textures[(b + f) % 4]);
                // The offset runs 0, 8, ..., 56 and repeats every eight blocks; rotation is 15
                // degrees per face index, and only face 4 (the -z plane) gets a nonzero flag word.
                surfaces[size_t(f)].xOffset = (b * 8) % 64;
                surfaces[size_t(f)].rotation = float(f * 15);
                surfaces[size_t(f)].faceFlags = f == 4 ? 0x00012005 : 0;
            }
            // Blocks sit in rows of eight at 96-unit steps, and a width of at most 80 keeps
            // neighbours apart: block 9 spans (96, 96, 0) to (176, 144, 130).
            const CVec3 lo(float(b % 8) * 96.0f, float(b / 8) * 96.0f, float(b % 3) * 8.0f);
            const CVec3 hi(lo.x + 64.0f + float(b % 5) * 4.0f, lo.y + 48.0f, lo.z + 128.0f + float(b % 7));
            auto* block = new CBlockObj;
            block->BuildFromPlanes(BoxPlanes(lo, hi), surfaces);
            // Every tenth block (b = 0, 10, 20, ...) is a detail block.
            block->blockFlags = b % 10 == 0 ? kBlockDetail : 0;
            group->AppendChild(block);
        }
        // The light is added only when the created object is a CLightEntity.
        if (auto* light = dynamic_cast<CLightEntity*>(CLevelObj::Create(OBJ_LIGHT))) {
            light->position.Set(256.0f, 256.0f, 200.0f);
            light->SetColor(255, 200, 120);
            group->AppendChild(light);
        }
        root->AppendChild(group);
    }
    root->Refresh(-1);
    return root;
}

// The level and document for the benchmarks, made once.
struct BenchLevel {
    // The process id in the name keeps concurrent runs in separate folders.
    std::filesystem::path folder;
    BenchDocument* document = nullptr;

    // Registration comes before BuildLevel, which creates its lights through CLevelObj::Create.
    BenchLevel() {
        folder = std::filesystem::temp_directory_path() / ("ziv_lvx_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        RegisterBuiltinLevelObjClasses();
        document = new BenchDocument((folder / "bench.lvx").string());
        // The tree is owned through the global root, which the destructor deletes; LargeLevel
        // swaps its own tree in briefly and puts this one back.
        gLevelState.root = BuildLevel();
    }
    // Runs at program exit, since Level() holds a function-local static; the error_code form of
    // remove_all reports failure without throwing.
    ~BenchLevel() {
        delete gLevelState.root;
        gLevelState.root = nullptr;
        delete document;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The level written in the body form; its path.
    std::string Write(bool vertexList) {
        // The setting is global and stays as last set, so this line picks the body form of every
        // write that follows.
        gSettings.session.writeSourceVersion = vertexList ? 1 : 0;
        // Each form has one file, so repeated writes of a form overwrite the same path.
        const std::string path = (folder / (vertexList ? "vertex_list.lvx" : "three_point.lvx")).string();
        WriteLevelSource(path.c_str());
        return path;
    }
};

// Built on first use, so only benchmarks that run pay for building the level.
BenchLevel& Level() {
    static BenchLevel level;
    return level;
}

// Binary mode keeps the \r\n line ends that ReverseRecords matches on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level text with its records (from the first block record on, each up
// to the empty line after its closing brace) in reverse order.
std::string ReverseRecords(const std::string& text) {
    // The match includes the preceding \r\n, so the first record starts at first + 2 and the
    // header before it stays in place; without a "block 0" record the text comes back unchanged.
    const size_t first = text.find("\r\nblock 0 {");
    if (first == std::string::npos) return text;
    std::vector<std::string> records;
    size_t start = first + 2;
    while (start < text.size()) {
        // Only a brace at the start of a line followed by an empty line ends a record (7
        // characters), so indented inner braces stay inside it; a last record without that ending
        // runs to the end of the text.
        size_t end = text.find("\r\n}\r\n\r\n", start);
        end = end == std::string::npos ? text.size() : end + 7;
        records.push_back(text.substr(start, end - start));
        start = end;
    }
    std::reverse(records.begin(), records.end());
    std::string out = text.substr(0, first + 2);
    for (const std::string& record : records) out += record;
    return out;
}

// The large level: 100 rooms of 99 blocks and a light, 10,101 objects,
// written once in file order and once with its records reversed.
struct LargeLevel {
    std::string inOrder, reversed;
    // The number of objects counted in the tree before it is deleted; BM_ReadLargeLevel requires
    // exactly this many items.
    int objects = 0;

    LargeLevel() {
        BenchLevel& level = Level();
        // Calling Level() first makes sure the folder and object classes exist; the small level's
        // root is set aside so later writes from Level() still write the 3,000-block level.
        CGroupObj* kept = gLevelState.root;
        gLevelState.root = BuildLevel(100, 99);
        gSettings.session.writeSourceVersion = 1;
        inOrder = (level.folder / "large.lvx").string();
        WriteLevelSource(inOrder.c_str());
        objects = gLevelState.root->CountKind(0, 0);
        delete gLevelState.root;
        gLevelState.root = kept;
        reversed = (level.folder / "large_reversed.lvx").string();
        // The temporary stream is flushed and closed at the end of the statement, before any
        // benchmark reads the file.
        std::ofstream(reversed, std::ios::binary) << ReverseRecords(ReadFile(inOrder));
    }
};

LargeLevel& Large() {
    static LargeLevel level;
    return level;
}

// An unreadable size counts as 0, giving zero byte rates instead of an error.
int64_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : int64_t(size);
}

void BM_WriteLevelSource(benchmark::State& state) {
    const bool vertexList = state.range(0) != 0;
    std::string path;
    // Every write of one form goes to the same path, so the last file's size is the size of each
    // write.
    for (auto _ : state) path = Level().Write(vertexList);
    const int64_t size = FileSize(path);
    // kIsRate divides by elapsed seconds: a 5 MB file written 20 times in one second gives 100
    // MB/s.
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["MB/s"] =
        benchmark::Counter(double(size) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = double(size) / 1e6;
}

void BM_ReadLevelSource(benchmark::State& state) {
    // Written once, outside the timed loop; this also sets the body form the reader sees.
    const std::string path = Level().Write(state.range(0) != 0);
    const int64_t size = FileSize(path);
    int64_t faces = 0;
    for (auto _ : state) {
        CLvxReader reader;
        if (!reader.Open(path.c_str())) {
            state.SkipWithError("the level did not open");
            return;
        }
        ReaderItem item;
        ReaderFace face;
        ReaderVertex vertex;
        // Items that fail to read are skipped; the face and vertex queries take only an index, so
        // they follow the ReadItem of their item, and summing the face results keeps the reads
        // from being optimized away.
        for (int n = 0; n < reader.GetObjectCount(); ++n) {
            if (!reader.ReadItem(item, n, 0)) continue;
            for (int i = 0; i < item.faceCount; ++i) faces += reader.GetBlockFace(i, face);
            for (int i = 0; i < item.vertexCount; ++i) reader.GetBlockVertex(i, vertex);
        }
        benchmark::DoNotOptimize(faces);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["MB/s"] =
        benchmark::Counter(double(size) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = double(size) / 1e6;
}

void BM_ReadLargeLevel(benchmark::State& state) {
    const LargeLevel& level = Large();
    // Argument 0 reads the file in order, 1 the reversed one.
    const std::string& path = state.range(0) ? level.reversed : level.inOrder;
    int64_t items = 0;
    for (auto _ : state) {
        CLvxReader reader;
        if (!reader.Open(path.c_str())) {
            state.SkipWithError("the level did not open");
            return;
        }
        ReaderItem item;
        ReaderFace face;
        int read = 0;
        for (int n = 0; n < reader.GetObjectCount(); ++n) {
            if (!reader.ReadItem(item, n, 0)) continue;
            ++read;
            for (int i = 0; i < item.faceCount; ++i) reader.GetBlockFace(i, face);
        }
        // A reader that misses records fails the run rather than reporting a shorter time.
        if (read != level.objects) {
            state.SkipWithError("not every object was read");
            return;
        }
        items += read;
    }
    // Items summed over all iterations give an items-per-second rate.
    state.SetItemsProcessed(items);
    state.counters["objects"] = double(level.objects);
    state.SetLabel(state.range(0) ? "records reversed" : "records in file order");
}

BENCHMARK(BM_WriteLevelSource)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLevelSource)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The statics behind Level() and Large() are destroyed after main returns, which removes the
// folder.
BENCHMARK_MAIN();
