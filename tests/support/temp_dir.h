#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Full path of a file inside the folder, as a string.
    std::string file(const std::string& name) const;
    // Number of entries directly in the folder (a temporary file that a
    // writer left behind shows here).
    size_t EntryCount() const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
