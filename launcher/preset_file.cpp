/*
 * Stores the preset as numbers in a sequential file. The writer gathers all five values and Commit
 * puts them at the path; the reader gives back only what it could read.
 */
#include "launcher/preset_file.h"

#include "platform/ui/sequential_file.h"

bool SavePreset(const std::filesystem::path& path, const Preset& preset) {
    plat::SequentialWriter writer;
    writer.WriteNumber(preset.resolution);
    writer.WriteNumber(preset.language);
    writer.WriteNumber(preset.videoCard);
    writer.WriteNumber(preset.colourDepth);
    writer.WriteNumber(preset.colours256);
    return writer.Commit(path);
}

std::vector<double> ReadPresetItems(const std::filesystem::path& path) {
    std::vector<double> items;
    plat::SequentialReader reader;
    if (!reader.Open(path)) return items;
    double value = 0;
    while (items.size() < 5 && reader.ReadNumber(&value)) items.push_back(value);
    return items;
}
