/*
 * Makes a folder with a unique name through mkdtemp and deletes it, with all its contents, when
 * the object is destroyed.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziv-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern holds the new folder's name. If it fails,
    // the constructor throws instead of leaving path_ unset.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With the error_code overload, a failed removal is recorded in ec and then ignored.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return (path_ / name).string(); }

size_t TempDir::EntryCount() const {
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(path_); it != std::filesystem::directory_iterator(); ++it)
        ++count;
    return count;
}

}  // namespace testing_support
