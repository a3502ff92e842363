#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Whole-file helpers for fixtures and golden comparisons.
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);

}  // namespace testing_support
