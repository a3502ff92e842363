// Writes the seed corpora of the model, terrain, brush-map and text-dump
// fuzz targets from the files the level tests make by hand:
//   fuzz_level_seeds <folder>   writes <folder>/<target>/<seed>
// The compiler exports among the brush-map seeds are the level writer's
// golden files (tests/data/level), copied by hand.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/level/map_test_texts.h"
#include "tests/level/model_file_builder.h"

namespace {

namespace fs = std::filesystem;

bool WriteFile(const fs::path& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteFile(const fs::path& path, const model_test::Bytes& bytes) {
    return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool Models(const fs::path& root) {
    const fs::path mdl = root / "mdl_mesh_fuzz", old = root / "mdl_old_mesh_fuzz",
                   hmp = root / "hmp_mesh_fuzz";
    for (const fs::path& p : {mdl, old, hmp}) fs::create_directories(p);
    bool ok = true;
    for (char digit : {'3', '4', '5', '6'})
        ok = ok && WriteFile(mdl / (std::string("box") + digit), model_test::BoxModel(digit));

    // A frame group and skins of every simple kind.
    model_test::HeaderFields h;
    h.skins = 3;
    h.skinWidth = 2;
    h.skinHeight = 2;
    h.vertices = 4;
    h.triangles = 2;
    model_test::ModelBytes group;
    group.Append(model_test::Header(h));
    group.I32(0).Zeros(4).I32(2).Zeros(8).I32(1).I32(2).F32(0.1f).F32(0.2f).Zeros(8);
    group.Append(model_test::Triangles16({{0, 1, 2}, {2, 1, 3}}));
    group.Append(model_test::FrameGroup(
        {{{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {9, 9, 0}}, {{0, 0, 5}, {9, 0, 5}, {0, 9, 5}, {9, 9, 5}}}));
    ok = ok && WriteFile(mdl / "frame_group", group.bytes);
    ok = ok && WriteFile(old / "box", model_test::OldBoxModel());
    ok = ok && WriteFile(hmp / "grid", model_test::Terrain('5', 4, 3)) &&
         WriteFile(hmp / "packed", model_test::Terrain('4', 3, 2)) &&
         WriteFile(hmp / "packed_mip", model_test::Terrain('5', 3, 3, 1));
    return ok;
}

bool Texts(const fs::path& root) {
    const fs::path map = root / "brush_map_reader_fuzz", dump = root / "text_dump_reader_fuzz";
    fs::create_directories(map);
    fs::create_directories(dump);
    return WriteFile(map / "small_map", map_test::Lines(map_test::SmallMap())) &&
           WriteFile(dump / "small_dump", map_test::Lines(map_test::SmallDump()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_level_seeds <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    if (!Models(root) || !Texts(root)) {
        std::fprintf(stderr, "fuzz_level_seeds: cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
