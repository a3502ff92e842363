#pragma once
// Helpers for the tests of the level-source reader and the object lump: a
// clean process state, fixture paths, a text dump of the entity table and
// golden bytes written as annotated hex.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/core/critical_error.h"
#include "compiler/core/detail_blocks.h"
#include "compiler/core/entity.h"
#include "compiler/core/level_image.h"

namespace source_test {

// Empties the entity table, the level image and the detail lists on entry
// and on exit, so that each test starts from the state of program start.
class CleanLevelState {
public:
    CleanLevelState() { Reset(); }
    ~CleanLevelState() { Reset(); }

private:
    static void Reset() {
        ClearEntities();
        gLevel.Reset();
        gDetailBlockCount = 0;
        gOrdinaryDetailBlocks.clear();
    }
};

inline std::string DataPath(const std::string& name) {
    const char* root = std::getenv("ZIV_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/compiler/" + name;
}

// The message of the critical error that body raises ("" when none).
template <typename Body>
std::string CriticalMessage(Body body) {
    try {
        body();
    } catch (const CriticalErrorException& error) {
        return error.Message();
    }
    return "";
}

inline std::string FormatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Every row in use: "entity N origin X Y Z", then "\tkey = value" per pair.
inline std::string DumpEntities() {
    std::string dump;
    for (int32_t row = 0; row < gEntityCount; ++row) {
        const Entity& entity = gEntities[row];
        dump += "entity " + std::to_string(row) + " origin " + FormatNumber(entity.origin[0]) + " " +
                FormatNumber(entity.origin[1]) + " " + FormatNumber(entity.origin[2]) + "\n";
        for (const KeyValue& pair : entity.pairs) dump += "\t" + pair.key + " = " + pair.value + "\n";
    }
    return dump;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Bytes written as hex pairs; "#" starts a comment that runs to the line end.
inline std::vector<uint8_t> ReadHexFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::istringstream lines(ReadFileText(path));
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

// The object lump as written.
inline std::vector<uint8_t> ObjectLumpBytes() {
    const auto& lump = gLevel.objects.lump;
    return std::vector<uint8_t>(lump.begin(), lump.begin() + gLevel.objects.lumpLength);
}

}  // namespace source_test
