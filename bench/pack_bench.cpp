// Packing and unpacking throughput of packed entries on level-like text and texture-like bytes.
// The MB counters are megabytes (10^6 bytes) of unpacked data per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "library/lex.h"
#include "library/memfile.h"
#include "library/pack.h"

namespace {

// 4 << 20 is 4,194,304 bytes, about 4.19 of the 10^6-byte megabytes in the counters.
constexpr size_t kSampleSize = 4 << 20;

// Level source text: block records with face lines of formatted reals, texture names and flag
// words, as the level writer puts them down.
const std::vector<unsigned char>& LevelText() {
    // Built once on first use from a fixed seed, so every run packs the same bytes.
    static const std::vector<unsigned char> text = [] {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> coordinate(-4096, 4096);
        std::uniform_int_distribution<int> grid(-64, 64);
        const char* textures[] = {"stone01", "brick_red", "metal/floor2", "sky", "wood_plank", "ndef"};
        std::string out =
            "// LVX2\r\n// level-like sample\r\n\r\nblocks 9999\r\nentities 12\r\nobjects 10020\r\n\r\n";
        char bits[40];
        // Whole blocks are appended until the text reaches the sample size; the resize then cuts
        // the last record short.
        for (int block = 0; out.size() < kSampleSize; ++block) {
            out.append("block ").append(std::to_string(block)).append(" {\r\n");
            for (int face = 0; face < 6; ++face) {
                out += "\t";
                for (int v = 0; v < 4; ++v) {
                    for (int axis = 0; axis < 3; ++axis) {
                        // Most vertices lie on the grid, some are free.
                        const double value = random() % 4 ? grid(random) * 16.0 : coordinate(random);
                        out.append(CLex::FormatFloat(value)).append(" ");
                    }
                }
                out += textures[random() % 6];
                out.append(" ").append(CLex::FormatFloat(grid(random) * 0.5)).append(" 0 0 1 1 ");
                // A flag word from 0 to 511 in the lex binary form.
                out += CLex::LongToBin(bits, static_cast<long>(random() % 512));
                out += "\r\n";
            }
            out += "\t{\r\n\t\t";
            // A single set bit, from bit 0 to bit 19.
            out += CLex::LongToBin(bits, 1l << (random() % 20));
            out.append("\r\n\t\tndef\r\n\t\t").append(std::to_string(block)).append("\r\n\t}\r\n}\r\n\r\n");
        }
        out.resize(kSampleSize);
        return std::vector<unsigned char>(out.begin(), out.end());
    }();
    return text;
}

// 8-bit palette indices of tiled textures: smooth gradients with noise and repeated tiles.
const std::vector<unsigned char>& TextureBytes() {
    // A different fixed seed, so the texture sample does not share draws with the text.
    static const std::vector<unsigned char> pixels = [] {
        std::mt19937 random(2);
        std::vector<unsigned char> out;
        out.reserve(kSampleSize);
        while (out.size() < kSampleSize) {
            // Tile periods are 8, 16 or 32, so shade stays within 0..15: tile 8, x 5, y 6 gives (5
            // + 6) / 4 = 2; with base below 200 and noise at most 1, every value fits a byte.
            const int size = 64 << (random() % 3);  // 64, 128 or 256 square
            const int base = static_cast<int>(random() % 200);
            const int tile = 8 << (random() % 3);
            for (int y = 0; y < size && out.size() < kSampleSize; ++y) {
                for (int x = 0; x < size && out.size() < kSampleSize; ++x) {
                    const int shade = ((x % tile) + (y % tile)) / 4;
                    const int noise = static_cast<int>(random() % 5);
                    // One pixel in five, on average, is one shade brighter.
                    out.push_back(static_cast<unsigned char>(base + shade + (noise == 0 ? 1 : 0)));
                }
            }
        }
        return out;
    }();
    return pixels;
}

// Each iteration packs the whole sample into a new entry and frees its data; the ratio comes from
// the last iteration, e.g. 1,048,576 packed bytes of 4,194,304 gives 0.25.
void Pack(benchmark::State& state, const std::vector<unsigned char>& input) {
    int64_t packed = 0;
    for (auto _ : state) {
        smemfile_t file("sample", const_cast<unsigned char*>(input.data()), static_cast<long>(input.size()),
                        true);
        PACKINFO_STC info;
        if (!pack_PackFile(&file, "sample", &info, 1)) {
            state.SkipWithError("packing failed");
            break;
        }
        packed = info.packed_length;
        delete[] info.data;
    }
    const double bytes = static_cast<double>(input.size()) * static_cast<double>(state.iterations());
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(input.size());
}

// The sample is packed once outside the timed loop; each iteration then unpacks that entry's data
// and frees the result.
void Unpack(benchmark::State& state, const std::vector<unsigned char>& input) {
    smemfile_t source("sample", const_cast<unsigned char*>(input.data()), static_cast<long>(input.size()),
                      true);
    PACKINFO_STC entry;
    if (!pack_PackFile(&source, "sample", &entry, 1)) {
        state.SkipWithError("packing failed");
        return;
    }
    for (auto _ : state) {
        smemfile_t file("entry", entry.data, entry.length, true);
        PACKINFO_STC info;
        // Only the unpacked length is checked against the input size, not the bytes themselves.
        if (!pack_UnpackFile(file, info, 1) || info.length != static_cast<int32_t>(input.size())) {
            state.SkipWithError("unpacking failed");
            break;
        }
        benchmark::DoNotOptimize(info.data);
        delete[] info.data;
    }
    delete[] entry.data;
    // Rates count unpacked bytes, so pack and unpack figures compare on the same data size.
    const double bytes = static_cast<double>(input.size()) * static_cast<double>(state.iterations());
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void BM_PackLevelText(benchmark::State& state) {
    Pack(state, LevelText());
}
void BM_PackTextureBytes(benchmark::State& state) {
    Pack(state, TextureBytes());
}
void BM_UnpackLevelText(benchmark::State& state) {
    Unpack(state, LevelText());
}
void BM_UnpackTextureBytes(benchmark::State& state) {
    Unpack(state, TextureBytes());
}

BENCHMARK(BM_PackLevelText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackTextureBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackLevelText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackTextureBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
