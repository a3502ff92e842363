#pragma once
// Small level sources for the reader tests, written by hand line by line,
// and a fixture that opens them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/files/lvx_reader.h"
#include "tests/level/test_level_objects.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace reader_test {

// The lines joined with "\n" (and one after the last).
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The box -16..16 x -16..16 x 0..128 in the vertex-list form.
inline std::vector<std::string> BoxVertexBody() {
    return {"\tvertices 8",
            "\tfaces 6",
            "\t-16 -16 0   -16 -16 128   -16 16 0",
            "\t-16 16 128   16 -16 0   16 -16 128",
            "\t16 16 0   16 16 128",
            "\t4  1 0 2 3 : stone1 8 -4 15 0.5 2 : 0101 12.5 40 glow",
            "\t4  4 5 7 6",
            "\t4  0 1 5 4",
            "\t4  3 2 6 7",
            "\t4  2 0 4 6",
            "\t4  1 3 7 5",
            "\t{",
            "\t\t00000000000000010000000000010000",
            "\t\tdoor",
            "\t\t0",
            "\t}"};
}

// The same box by three points per face.
inline std::vector<std::string> BoxThreePointFaces() {
    return {"\t( -16 0 0 ) ( -16 500 0 ) ( -16 0 500 )", "\t( 16 0 0 ) ( 16 0 500 ) ( 16 500 0 )",
            "\t( 0 -16 0 ) ( 0 -16 500 ) ( 500 -16 0 )", "\t( 0 16 0 ) ( 500 16 0 ) ( 0 16 500 )",
            "\t( 0 0 0 ) ( 500 0 0 ) ( 0 500 0 )",       "\t( 0 0 128 ) ( 0 500 128 ) ( 500 0 128 )"};
}

// A level of a root with a block object and a light object:
//   object 0 (Root) -> objects 1 and 2; object 1 -> block 0; object 2 -> light 1.
// blockBody replaces the block's lines between its opening and closing line.
inline std::vector<std::string> SmallLevel(const std::vector<std::string>& blockBody = BoxVertexBody()) {
    std::vector<std::string> lines = {
        "// LVX2", "", "blocks 1", "entities 2", "objects 3", "", "block 0 {   // Pillar"};
    lines.insert(lines.end(), blockBody.begin(), blockBody.end());
    const std::vector<std::string> rest = {"}",
                                           "",
                                           "level 0 {",
                                           "\t<small.$$w>",
                                           "}",
                                           "",
                                           "light 1 {   // lamp",
                                           "\t100 50 0 300",
                                           "}",
                                           "",
                                           "object 0 {  // Root",
                                           "\t(0 0 0) (0 0 0) (1 1 1)",
                                           "\tobject 1, 2",
                                           "\tlevel 0",
                                           "}",
                                           "",
                                           "object 1 {",
                                           "\t(32 0 0) (0 0 0) (1 1 1)",
                                           "\tblock 0",
                                           "}",
                                           "",
                                           "object 2 {",
                                           "\t(1 2 3) (0.5 0 0) (1 1 1)",
                                           "\tlight 1",
                                           "}"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// The 1-based number of the first line that is exactly text.
inline int LineOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return int(i) + 1;
    ADD_FAILURE() << "no line " << text;
    return 0;
}

// The reader's messages, newest first.
inline std::vector<std::string> Errors(CLvxReader& reader) {
    const char* const* messages = nullptr;
    int second = -1;
    const int count = reader.GetErrors(messages, second);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(messages[i]);
    if (count > 0) {
        EXPECT_EQ(second, 0);
    }
    return out;
}

class LvxReaderTest : public LevelStateTest {
protected:
    // Writes the text as name in the test folder and opens it.
    bool OpenText(const std::string& text, const std::string& name = "level.lvx") {
        const std::string path = temp_.file(name);
        testing_support::WriteText(path, text);
        return reader_.Open(path.c_str());
    }
    bool OpenLines(const std::vector<std::string>& lines) { return OpenText(Lines(lines)); }

    testing_support::TempDir temp_;
    CLvxReader reader_;
};

}  // namespace reader_test
