// libFuzzer target: the compiled-level reader that every stage after the first and -entsonly
// use. The input is read whole into the level image and its objects placed as the lighting stage
// places them; a level that reads is written (as each stage writes it back), read again and
// written again: the two written files must be the same bytes.
#include <string>
#include <vector>

#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/source/object_placing.h"
#include "fuzz/compiler_state.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::Check;

// Reads the file at path into the level image and writes it back; false when it did not read.
bool ReadAndWrite(const std::string& path) {
    fuzz::ResetCompilerState();
    return fuzz::WithoutCriticalError([&] {
        LvcFile file(path.c_str());
        if (!file.Open() || !file.ReadAll() || file.Version() <= 0.0f) CriticalError("not a level");
        file.WriteAll();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetCompilerState();
    const std::string input = fuzz::InputFile(data, size);
    bool level = false;
    fuzz::WithoutCriticalError([&] {
        LvcFile file(input.c_str());
        level = file.Open() && file.ReadAll() && file.Version() > 0.0f;
        if (level) PlaceObjects();
    });
    // Nothing read from the input was written to it.
    Check(fuzz::FileBytes(input) == std::vector<uint8_t>(data, data + size));

    if (level) {
        const std::string path = fuzz::ScratchFile("level.lvc");
        fuzz::WriteFileBytes(path, data, size);
        Check(ReadAndWrite(path));
        const std::vector<uint8_t> written = fuzz::FileBytes(path);
        Check(ReadAndWrite(path));
        Check(fuzz::FileBytes(path) == written);
    }
    fuzz::ResetCompilerState();
    return 0;
}
