// libFuzzer target: the program profile's INI file (plat::ProfileFile). What loads is saved and
// loaded again: the same sections and entries with the same values come back, and the text
// written the second time is the text written the first time. Every entry is also read as the
// programs read their values (text, integer, binary).
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/os/profile_file.h"

namespace {

using fuzz::Check;

struct Entry {
    std::string section, name, value;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Contents(const plat::ProfileFile& profile) {
    std::vector<Entry> entries;
    for (const std::string& section : profile.Sections()) {
        for (const std::string& name : profile.Entries(section)) {
            Check(profile.HasEntry(section, name));
            entries.push_back({section, name, profile.GetString(section, name)});
            profile.GetInt(section, name, 0);
            std::vector<uint8_t> bytes;
            if (profile.GetBinary(section, name, &bytes))
                Check(bytes.size() * 2 == entries.back().value.size());
        }
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ProfileFile profile(fuzz::InputFile(data, size));
    Check(profile.Load());
    const std::vector<Entry> contents = Contents(profile);
    const std::string text = profile.Text();

    profile.setPath(fuzz::ScratchFile("profile.ini"));
    Check(profile.Save());
    plat::ProfileFile again(profile.path());
    Check(again.Load());
    Check(Contents(again) == contents);
    Check(again.Text() == text);
    return 0;
}
