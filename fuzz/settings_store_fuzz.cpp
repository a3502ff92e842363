// libFuzzer target: the editor's settings file ZIVS.CFG (CSettingsStore::Load with all thirteen
// sections and the record of every shortcut key). What loads is saved and loaded again into a
// store at its defaults: the second save holds the same records as the first but for the shortcut
// keys, which come back as stored unless an earlier entry holds the key (shortcut_keys.h), and the
// file-type rows, which loading settles; saved once more, the file comes out as the same bytes.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "editor/document/settings/settings_store.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/shortcut_keys.h"

namespace {

using fuzz::Check;

// The record of every shortcut key: a second section-6 record, last in the file.
constexpr int32_t kKeyRecord = kSettingsSectionCount + 1;

// The records of a file the store wrote, by section id (the key record under kKeyRecord).
std::map<int32_t, std::vector<uint8_t>> Records(const std::vector<uint8_t>& file) {
    std::map<int32_t, std::vector<uint8_t>> records;
    size_t at = 0;
    while (at < file.size()) {
        Check(file.size() - at >= 12);
        int32_t fields[3];
        for (int i = 0; i < 3; ++i) {
            const uint8_t* p = file.data() + at + 4 * i;
            fields[i] = static_cast<int32_t>(p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                             uint32_t{p[3]} << 24);
        }
        Check(fields[0] >= 1 && fields[0] <= kSettingsSectionCount);
        Check(fields[1] == 0 && fields[2] >= 0 && static_cast<size_t>(fields[2]) <= file.size() - at - 12);
        const bool last = at + 12 + static_cast<size_t>(fields[2]) == file.size();
        const int32_t id = records.count(fields[0]) && fields[0] == 6 && last ? kKeyRecord : fields[0];
        Check(records.count(id) == 0);
        records[id].assign(file.begin() + at + 12, file.begin() + at + 12 + fields[2]);
        at += 12 + static_cast<size_t>(fields[2]);
    }
    return records;
}

void Load(const std::string& path) {
    ResetSettingsForTests();
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", path.c_str());
    theSettings.Load();
    Check(theSettings.file == nullptr);
}

std::vector<uint8_t> Save(const std::string& path) {
    std::snprintf(theSettings.fileName, sizeof theSettings.fileName, "%s", path.c_str());
    theSettings.Save();
    Check(theSettings.file == nullptr);
    return fuzz::FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Load(fuzz::InputFile(data, size));
    const std::vector<int32_t> keys = fuzz::ShortcutKeys();
    const std::string path = fuzz::ScratchFile("ZIVS.CFG");
    const std::vector<uint8_t> first = Save(path);
    auto firstRecords = Records(first);
    Check(firstRecords.size() == kSettingsSectionCount + 1);

    Load(path);
    fuzz::CheckRestoredKeys(keys, fuzz::ShortcutKeys());
    const std::vector<uint8_t> second = Save(path);
    auto secondRecords = Records(second);
    // Loading settles the file-type rows that have no program yet (the program start assigns
    // them), so section 13 may change once, like the keys.
    for (int changing : {6, 13, kKeyRecord}) {
        firstRecords.erase(changing);
        secondRecords.erase(changing);
    }
    Check(firstRecords == secondRecords);

    // Once settled, a file loads and saves as the same bytes.
    Load(path);
    Check(Save(path) == second);
    ResetSettingsForTests();
    return 0;
}
