#pragma once
// What the brush-map and text-dump reader tests share: the hand-made texts,
// the reader's messages, and a comparison of level files that allows the
// last digits of their numbers to differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "level/files/lvx_reader.h"
#include "tests/level/map_test_texts.h"

namespace map_test {

// The reader's messages, newest first.
inline std::vector<std::string> Errors(CLvxReader& reader) {
    const char* const* messages = nullptr;
    int second = -1;
    const int count = reader.GetErrors(messages, second);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(messages[i]);
    return out;
}

inline bool IsNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

// The two texts have the same lines and words, numbers allowed to differ
// by tolerance.
inline void ExpectSameLevelText(const std::string& written, const std::string& expected, double tolerance) {
    std::istringstream a(written), b(expected);
    std::string la, lb;
    for (int line = 1; std::getline(b, lb); ++line) {
        ASSERT_TRUE(std::getline(a, la)) << "written text ends before line " << line;
        std::istringstream wa(la), wb(lb);
        std::string x, y;
        while (wb >> y) {
            ASSERT_TRUE(wa >> x) << "line " << line << ": " << la << " | " << lb;
            double u, v;
            if (IsNumber(x, u) && IsNumber(y, v)) {
                ASSERT_LE(std::fabs(u - v), tolerance) << "line " << line << ": " << la << " | " << lb;
            } else {
                ASSERT_EQ(x, y) << "line " << line << ": " << la << " | " << lb;
            }
        }
        EXPECT_FALSE(wa >> x) << "line " << line << ": " << la << " | " << lb;
    }
    EXPECT_FALSE(std::getline(a, la)) << "written text has more lines";
}

}  // namespace map_test
