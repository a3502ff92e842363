/*
 * Tests the file helpers: OpenFileOrFail returns an owning UniqueFile, and ReadOrFail reads an
 * exact byte count. Either one raises a critical error when it cannot do so, and FileLength
 * reports the size without moving the read position. Also checks that CurrentSeconds gives whole
 * seconds and that NamedFile keeps its own copy of the name.
 */
#include "compiler/core/common/file_services.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/named_file.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileServices, OpenReadAndLength) {
    LogCapture capture;
    testing_support::TempDir dir;
    std::string path = dir.file("data.bin");
    testing_support::WriteBytes(path, {1, 2, 3, 4, 5, 6, 7});
    UniqueFile file = OpenFileOrFail(path);
    ASSERT_TRUE(file);
    unsigned char buffer[3];
    ReadOrFail(file.get(), buffer, 3);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(FileLength(file.get()), 7);
    // The read position stays where it was.
    ReadOrFail(file.get(), buffer, 2);
    EXPECT_EQ(buffer[0], 4);
    // Reading zero bytes succeeds, and no call here writes anything to the log.
    ReadOrFail(file.get(), buffer, 0);
    EXPECT_EQ(capture.text(), "");
}

TEST(FileServices, MissingFileIsACriticalError) {
    LogCapture capture;
    testing_support::TempDir dir;
    std::string path = dir.file("missing.$$M");
    try {
        OpenFileOrFail(path);
        FAIL();
    } catch (const CriticalErrorException& error) {
        // The message is " \n", "Couldn't open", the path, then the system's error text; it is cut
        // to 128 characters like every critical message, since temporary paths can be long.
        std::string expected = " \nCouldn't open " + path + " - No such file or directory";
        EXPECT_EQ(error.Message(), expected.substr(0, 128));
    }
}

TEST(FileServices, ShortReadIsACriticalError) {
    LogCapture capture;
    testing_support::TempDir dir;
    std::string path = dir.file("short.bin");
    testing_support::WriteBytes(path, {1, 2});
    UniqueFile file = OpenFileOrFail(path);
    char buffer[4];
    try {
        ReadOrFail(file.get(), buffer, 4);
        FAIL();
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), " E004 - could not read file");
    }
}

TEST(FileServices, CurrentSecondsIsWholeCalendarTime) {
    double before = static_cast<double>(std::time(nullptr));
    double now = CurrentSeconds();
    EXPECT_GE(now, before);
    // Equal to its own truncation to an integer, so the value has no fractional part.
    EXPECT_EQ(now, static_cast<double>(static_cast<long long>(now)));
}

// Minimal subclass whose Open succeeds only while a name is held, so the tests can see when the
// name is cleared.
class TestFile : public NamedFile {
public:
    using NamedFile::NamedFile;
    bool Open() override { return Name() != nullptr; }
    void Close() override {}
};

TEST(NamedFile, HoldsACopyOfTheName) {
    std::string name = "level.lvc";
    TestFile file(name.c_str());
    // Changing the caller's string after construction leaves the stored name as it was.
    name[0] = 'X';
    EXPECT_STREQ(file.Name(), "level.lvc");
    EXPECT_TRUE(file.Open());
    file.SetName("other.lvc");
    EXPECT_STREQ(file.Name(), "other.lvc");
    // Setting a null name clears it, and Open then fails.
    file.SetName(nullptr);
    EXPECT_EQ(file.Name(), nullptr);
    EXPECT_FALSE(file.Open());
    TestFile unnamed(nullptr);
    EXPECT_EQ(unnamed.Name(), nullptr);
}

}  // namespace
