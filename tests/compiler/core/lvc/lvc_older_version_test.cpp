// A level of the older version ("LVC5") is read the way every stage reads it
// and written back in the newer one: what was read must then read again. An
// object index that does not fit is refused when the older level is read, not
// only once it has been written back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

class LvcOlderVersion : public ::testing::Test {
protected:
    // The synthetic level as an older-version file.
    Bytes OlderLevel() {
        auto level = lvc_test::SyntheticLevel();
        LvcFile file(dir_.file("level.lvc").c_str(), *level);
        EXPECT_TRUE(file.Open());
        EXPECT_TRUE(file.WriteAll());
        Bytes bytes = testing_support::ReadBytes(dir_.file("level.lvc"));
        bytes[3] = '5';
        return bytes;
    }

    // Reads the file and writes it back; the critical error's message, or "".
    std::string ReadAndWrite(const Bytes& bytes) {
        const std::string path = dir_.file("stage.lvc");
        testing_support::WriteBytes(path, bytes);
        auto level = std::make_unique<LevelImage>();
        LvcFile file(path.c_str(), *level);
        try {
            EXPECT_TRUE(file.Open());
            EXPECT_TRUE(file.ReadAll());
            EXPECT_EQ(file.Version(), 5.0f);
            EXPECT_TRUE(file.WriteAll());
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    LogCapture log_;
    testing_support::TempDir dir_;
};

TEST_F(LvcOlderVersion, WrittenBackItReadsAgain) {
    ASSERT_EQ(ReadAndWrite(OlderLevel()), "");
    const Bytes written = testing_support::ReadBytes(dir_.file("stage.lvc"));
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "LVC6");

    auto level = std::make_unique<LevelImage>();
    LvcFile file(dir_.file("stage.lvc").c_str(), *level);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.ReadAll());
    EXPECT_EQ(level->objects.lumpLength, lvc_test::SyntheticLevel()->objects.lumpLength);
}

TEST_F(LvcOlderVersion, ObjectIndexThatDoesNotFitIsRefusedOnReading) {
    const Bytes good = OlderLevel();
    const uint32_t objects = LoadU32(good.data() + 4 + 8 * kLumpObjects);
    struct Case {
        const char* name;
        uint32_t at;  // within the object lump
        int32_t value;
    } cases[] = {
        {"negative count", 0, -1},
        {"count beyond the lump", 0, 1000},
        {"offset beyond the lump", 4 + 4, 0x7fff0000},
        {"offset inside the slots", 4 + 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        StoreI32(bytes.data() + objects + c.at, c.value);
        EXPECT_EQ(ReadAndWrite(bytes), " \nInvalid LVC file format");
    }
}

}  // namespace
