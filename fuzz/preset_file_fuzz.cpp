// libFuzzer target: the launcher's Preset.INI. The items read are at most five numbers, read up to
// the first error. Written again one number a line, as the launcher writes its items, they read
// back as the same numbers in the form the file keeps (fifteen significant digits); a preset of
// whole numbers, as the launcher's form makes them, comes back exactly.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "launcher/preset_file.h"
#include "platform/ui/number_text.h"
#include "platform/ui/sequential_file.h"

namespace {

using fuzz::Check;

std::vector<std::string> Texts(const std::vector<double>& items) {
    std::vector<std::string> texts;
    for (double item : items) texts.push_back(plat::NumberToText(item));
    return texts;
}

bool WholeInt(double value) {
    return value == std::floor(value) && value >= std::numeric_limits<int>::min() &&
           value <= std::numeric_limits<int>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<double> items = ReadPresetItems(fuzz::InputFile(data, size));
    Check(items.size() <= 5);
    for (double item : items) Check(std::isfinite(item));

    const std::string path = fuzz::ScratchFile("Preset.INI");
    plat::SequentialWriter writer;
    for (double item : items) writer.WriteNumber(item);
    Check(writer.Commit(path));
    Check(Texts(ReadPresetItems(path)) == Texts(items));

    if (items.size() == 5 && std::all_of(items.begin(), items.end(), WholeInt)) {
        const Preset preset{static_cast<int>(items[0]), static_cast<int>(items[1]),
                            static_cast<int>(items[2]), static_cast<int>(items[3]),
                            static_cast<int>(items[4])};
        Check(SavePreset(path, preset));
        Check(ReadPresetItems(path) == items);
    }
    return 0;
}
