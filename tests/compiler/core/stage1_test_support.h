#pragma once
// Shared pieces of the geometry-stage tests: level sources made of boxes (a
// sealed level of two rooms joined by a doorway, with lights and a start),
// WAD files built byte by byte, the compiled level's lumps as raw bytes, and a
// fixture that runs the stage as a fresh program run would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvx_block_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace stage1_test {

using block_test::Point;

struct LevelBox {
    Point lo, hi;
    std::string texture = "stone";
    std::string flags = "0000";  // block flags word ("00010000" is a detail block)
};

// A box block in the vertex-list form, every face with the texture.
inline std::string BoxBlock(const LevelBox& box) {
    const std::string face = box.texture + " 0 0 0 1 1 : 0000 0 50 ndef";
    return block_test::Block51(block_test::BoxVertices51(box.lo, box.hi),
                               block_test::BoxFaces51(std::vector<std::string>(6, face)), box.flags);
}

inline std::string LightRecord(const Point& p, int brightness = 200) {
    const std::string b = std::to_string(brightness);
    return "{\n\t2\n\t" + block_test::Number(p.x) + " " + block_test::Number(p.y) + " " +
           block_test::Number(p.z) + "\n\t90 0 0\n\t" + b + " " + b + " " + b + " 300\n}\n";
}

inline std::string StartRecord(const Point& p, const std::string& name = "pos_000") {
    return "{\n\t1\n\t" + block_test::Number(p.x) + " " + block_test::Number(p.y) + " " +
           block_test::Number(p.z) + "\n\t90 0 0\n\t" + name + "\n}\n";
}

// A whole export: the level record naming the WAD, its blocks, the sun, then
// the object records.
inline std::string LevelSource(const std::vector<LevelBox>& boxes, const std::vector<std::string>& objects,
                               const std::string& wad = "level.$$w") {
    std::string text = "// Ziv (5.33.01)\n\nversion 510\n\n\n{\n\t0\n\t" + wad + "\n\tlevel.raw\n";
    for (const LevelBox& box : boxes) text += BoxBlock(box);
    text += "}\n{\n\t5\n\t325\n\t60\n}\n";
    for (const std::string& object : objects) text += object;
    return text;
}

// Two rooms of 256 x 256 x 128 side by side along x, walls 16 thick, joined
// by a doorway (64 wide, 96 high) in the wall between them. Floors "floor_1",
// ceilings "ceil", walls "stone".
inline std::vector<LevelBox> TwoRooms() {
    return {
        {{-16, -16, -16}, {544, 272, 0}, "floor_1"},  // floor
        {{-16, -16, 128}, {544, 272, 144}, "ceil"},   // ceiling
        {{-16, -16, 0}, {0, 272, 128}},               // west
        {{528, -16, 0}, {544, 272, 128}},             // east
        {{0, -16, 0}, {528, 0, 128}},                 // south
        {{0, 256, 0}, {528, 272, 128}},               // north
        {{256, 0, 0}, {272, 96, 128}},                // middle, south of the door
        {{256, 160, 0}, {272, 256, 128}},             // middle, north of the door
        {{256, 96, 96}, {272, 160, 128}},             // lintel
    };
}

inline std::vector<std::string> TwoRoomObjects() {
    return {LightRecord({128, 128, 100}), StartRecord({64, 64, 32}), LightRecord({400, 128, 100}, 150)};
}

// A WAD file built entry by entry: header, the entries' data in order, then
// the directory.
class WadBuilder {
public:
    struct Entry {
        std::string name;
        char type = 'D';
        std::vector<uint8_t> data;
    };

    WadBuilder& Add(const std::string& name, char type, std::vector<uint8_t> data) {
        entries_.push_back({name, type, std::move(data)});
        return *this;
    }
    // A texture whose data is its name repeated to the length (so that every
    // texture's bytes are told apart).
    WadBuilder& Texture(const std::string& name, size_t length, char type = 'D') {
        std::vector<uint8_t> data(length);
        for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(name[i % name.size()]);
        return Add(name, type, std::move(data));
    }
    const std::vector<Entry>& entries() const { return entries_; }

    std::vector<uint8_t> Bytes(const char* identification = "WAD2") const {
        std::vector<uint8_t> bytes(12, 0);
        std::copy(identification, identification + 4, bytes.begin());
        std::vector<int32_t> offsets;
        for (const Entry& entry : entries_) {
            offsets.push_back(static_cast<int32_t>(bytes.size()));
            bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
        }
        StoreI32(bytes.data() + 4, static_cast<int32_t>(entries_.size()));
        StoreI32(bytes.data() + 8, static_cast<int32_t>(bytes.size()));
        for (size_t i = 0; i < entries_.size(); ++i) {
            uint8_t record[32] = {};
            StoreI32(record, offsets[i]);
            StoreI32(record + 4, static_cast<int32_t>(entries_[i].data.size()));
            StoreI32(record + 8, static_cast<int32_t>(entries_[i].data.size()));
            record[12] = static_cast<uint8_t>(entries_[i].type);
            std::copy(entries_[i].name.begin(),
                      entries_[i].name.begin() + std::min<size_t>(16, entries_[i].name.size()), record + 16);
            bytes.insert(bytes.end(), record, record + 32);
        }
        return bytes;
    }

private:
    std::vector<Entry> entries_;
};

// The textures the two rooms use, and one the level does not use.
inline WadBuilder TwoRoomsWad() {
    WadBuilder wad;
    wad.Texture("STONE", 37).Texture("FLOOR_1", 64).Texture("CEIL", 21).Texture("UNUSED", 8);
    return wad;
}

// The bytes of a lump of a compiled level file (empty for an empty lump).
inline std::vector<uint8_t> LumpBytes(const std::vector<uint8_t>& file, int lump) {
    if (file.size() < kLvcHeaderSize) return {};
    const uint32_t offset = LoadU32(file.data() + 4 + 8 * lump);
    const uint32_t length = LoadU32(file.data() + 8 + 8 * lump);
    if (length == 0 || static_cast<uint64_t>(offset) + length > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length);
}

// Runs the geometry stage on files in a folder of its own, each run from the
// state of program start.
class Stage1Test : public ::testing::Test {
protected:
    Stage1Test() { ResetGeometryRun(); }
    ~Stage1Test() override { ResetGeometryRun(); }

    std::string Path(const std::string& name) const { return dir_.file(name); }
    std::string SourcePath() const { return Path("level.$$M"); }
    std::string LevelPath() const { return Path("level.lvc"); }

    void WriteSource(const std::string& text) { testing_support::WriteText(SourcePath(), text); }
    void WriteWad(const std::vector<uint8_t>& bytes, const std::string& name = "level.$$w") {
        testing_support::WriteBytes(Path(name), bytes);
    }
    // The two rooms with their objects and WAD.
    void WriteTwoRooms() {
        WriteSource(LevelSource(TwoRooms(), TwoRoomObjects(), Path("level.$$w")));
        WriteWad(TwoRoomsWad().Bytes());
    }

    // The stage as a new program run: fresh process state and options, the
    // level file and its compiled level, the options the test sets. Returns
    // the critical error's message, or "" when the stage ended normally.
    std::string Compile(const std::function<void(CompilerOptions&)>& options = {}) {
        ResetGeometryRun();
        ResetOptions();
        gOptions.inputPath = SourcePath();
        gOptions.outputPath = LevelPath();
        gOptions.paletteGiven = true;
        gOptions.validArguments = true;
        if (options) options(gOptions);
        try {
            CompileGeometryStage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    std::vector<uint8_t> LevelBytes() const { return testing_support::ReadBytes(LevelPath()); }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

}  // namespace stage1_test
