// The level model draws only through its renderer interface and must build
// without the window toolkit: no source under level/ may include it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Scans every .h and .cpp under level/ for include lines naming headers that start with Q,
// platform/ui/ or editor/. Each hit is reported with its file name, line number and text.
TEST(LevelLayering, NoToolkitIncludes) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    ASSERT_NE(data, nullptr);
    // level/ is found two directories above ZIV_TEST_DATA. The test stops at once if the variable
    // is unset or the directory is missing.
    const fs::path level = fs::path(data).parent_path().parent_path() / "level";
    ASSERT_TRUE(fs::is_directory(level)) << level;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(level)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // Only lines that begin with #include at column 0 are examined.
            if (line.rfind("#include", 0) != 0) continue;
            const bool toolkit =
                line.find("<Q") != std::string::npos || line.find("\"Q") != std::string::npos ||
                line.find("platform/ui/") != std::string::npos || line.find("editor/") != std::string::npos;
            EXPECT_FALSE(toolkit) << entry.path().filename().string() << ":" << number << ": " << line;
        }
        ++checked;
    }
    // Requiring at least one checked file keeps a wrong path from passing with nothing scanned.
    EXPECT_GT(checked, 0);
}
