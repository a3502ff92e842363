// Replays inputs through a fuzz target's entry point without libFuzzer, so that the test build
// runs every target over its seeds and its saved findings:
//   <target>_replay --seeds <folder> [--findings <folder>]
// The seed folder must hold at least one file; the findings folder may be missing. A finding
// that is not fixed aborts (a failed check) or is reported by the sanitizers, and the test fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The folder's files in name order, so that every run replays them alike.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A block of exactly the input's size, so that a read past its end is caught.
    std::unique_ptr<uint8_t[]> input(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
}

int Usage() {
    std::fprintf(stderr, "usage: <target>_replay --seeds <folder> [--findings <folder>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    fs::path seeds, findings;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seeds") == 0)
            seeds = argv[i + 1];
        else if (std::strcmp(argv[i], "--findings") == 0)
            findings = argv[i + 1];
        else
            return Usage();
    }
    if (argc % 2 == 0 || seeds.empty()) return Usage();
    if (!fs::is_directory(seeds) || Files(seeds).empty()) {
        std::fprintf(stderr, "no seeds in %s\n", seeds.c_str());
        return 1;
    }
    size_t replayed = 0;
    for (const fs::path& folder : {seeds, findings}) {
        if (folder.empty() || !fs::is_directory(folder)) continue;
        for (const fs::path& file : Files(folder)) {
            std::printf("%s\n", file.c_str());
            std::fflush(stdout);
            Replay(file);
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    return 0;
}
