#pragma once
// Helpers for the tests of the level-source reader and the object lump: a
// clean process state, a reader over a source text, fixture paths, a text
// dump of the entity table and golden bytes written as annotated hex.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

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

// A reader of one source format over a source text, its tokenizer on the
// first token after the version line.
template <typename Reader>
class ReaderOverText : public ::testing::Test {
protected:
    Reader& Open(const std::string& text) {
        path_ = dir_.file("level.$$M");
        testing_support::WriteText(path_, text);
        reader_ = std::make_unique<Reader>(path_.c_str());
        reader_->Reset();
        EXPECT_TRUE(reader_->Load(true));
        EXPECT_TRUE(reader_->Tokens().GetToken(true));
        return *reader_;
    }

    LogCapture log_;
    CleanLevelState state_;
    testing_support::TempDir dir_;
    std::string path_;
    std::unique_ptr<Reader> reader_;
};

// A file below the test data folder.
inline std::string TestDataFile(const std::string& relative) {
    const char* root = std::getenv("ZIV_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/" + relative;
}

// A fixture of the compiler tests.
inline std::string DataPath(const std::string& name) {
    return TestDataFile("compiler/" + name);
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

// Bytes written as hex pairs; "#" starts a comment that runs to the line end.
inline std::vector<uint8_t> ReadHexFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::istringstream lines(testing_support::ReadText(path));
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
