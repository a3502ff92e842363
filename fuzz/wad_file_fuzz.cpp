// libFuzzer target: the editor's texture archive reader (CWadFile::Load). An archive that loads is
// written as the editor writes it, with its listing, and loaded again: the second load holds
// every texture the archive carries (the mip textures) with the same name, type, size and
// levels, and writing it gives the same bytes once more. A mip level the first load lacks (a
// small texture of a WAD3 archive keeps level 0 only) is computed by the second; the archive
// written from that one is then written alike after one more load.
#include <climits>
#include <cstring>
#include <vector>

#include "editor/document/textures/wad_file.h"
#include "fuzz/fuzz_input.h"
#include "library/memfile.h"

namespace {

using fuzz::Check;

std::vector<uint8_t> Written(CWadFile& set) {
    dmemfile_t archive;
    dmemfile_t listing;
    Check(set.Write(&archive, &listing) == 1);
    Check(set.modified == 0);
    const auto* bytes = static_cast<const uint8_t*>(archive.GetMemPtr());
    return std::vector<uint8_t>(bytes, bytes + archive.GetLen());
}

bool Load(CWadFile& set, std::vector<uint8_t>& bytes) {
    smemfile_t file("archive.wad", bytes.data(), static_cast<long>(bytes.size()), true);
    return set.Load(&file) == 1;
}

// The frames an archive carries, in the order the writer walks them.
std::vector<const CTexture*> Carried(const CWadFile& set) {
    std::vector<const CTexture*> carried;
    for (int index = 0;; ++index) {
        const CTexture* texture = set.GetTexture(index);
        if (!texture) break;
        if (TextureTypeInFamily(texture->typeLetter, 'D') && texture->HasLevel(0)) carried.push_back(texture);
    }
    return carried;
}

// b as a written and loaded again: each level a holds comes back alike; a level a lacks may be
// computed (*computed is then set).
bool SameTexture(const CTexture& a, const CTexture& b, bool* computed) {
    if (std::strncmp(a.name, b.name, 15) != 0 || a.typeLetter != b.typeLetter || a.Width() != b.Width() ||
        a.Height() != b.Height())
        return false;
    for (int k = 0; k < kTexLevels; ++k) {
        if (!a.HasLevel(k)) {
            if (k == 0) return false;
            if (b.HasLevel(k)) *computed = true;
            continue;
        }
        if (!b.HasLevel(k) || a.LevelBytes(k) != b.LevelBytes(k)) return false;
        if (std::memcmp(a.levels[k].pixels, b.levels[k].pixels, a.LevelBytes(k)) != 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) return 0;
    std::vector<uint8_t> input(data, data + size);
    CWadFile set;
    if (!Load(set, input)) return 0;
    Check(set.modified == 0);

    std::vector<uint8_t> first = Written(set);
    CWadFile again;
    Check(Load(again, first));
    const std::vector<const CTexture*> before = Carried(set), after = Carried(again);
    Check(before.size() == after.size());
    bool computed = false;
    for (size_t i = 0; i < before.size(); ++i) Check(SameTexture(*before[i], *after[i], &computed));
    Check((again.palette != nullptr) == (set.palette != nullptr));
    if (set.palette) Check(std::memcmp(set.palette, again.palette, 768) == 0);
    std::vector<uint8_t> second = Written(again);
    if (!computed) {
        Check(second == first);
        return 0;
    }
    CWadFile third;
    Check(Load(third, second));
    Check(Written(third) == second);
    return 0;
}
