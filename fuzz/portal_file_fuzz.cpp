// libFuzzer target: the portal file reader of the visibility stage. The level's region count is
// the one the file names (so that reading goes on past the header), unless that is more than a
// compiled level of reasonable size holds; then the file is read against another count and must
// be refused. What was read is checked: two one-way portals per portal, each in its region's
// list, leading into a region that exists, with a polygon of 3 to 64 corners.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compiler/core/visibility/vis_portal_file.h"
#include "fuzz/compiler_state.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::Check;

// Regions a compiled level of a few megabytes holds; a level with more is refused long before.
constexpr int32_t kLargeLevelRegions = 1 << 20;

// The region count of the header ("PORT <regions> ..."); -1 when it has none.
int32_t NamedRegions(const uint8_t* data, size_t size) {
    std::string head(reinterpret_cast<const char*>(data), size < 128 ? size : 128);
    const size_t word = head.find_first_not_of(" \t\r\n\v\f");
    if (word == std::string::npos) return -1;
    const size_t after = head.find_first_of(" \t\r\n\v\f", word);
    if (after == std::string::npos) return -1;
    errno = 0;
    char* end = nullptr;
    const long long regions = std::strtoll(head.c_str() + after, &end, 0);
    if (end == head.c_str() + after || errno == ERANGE || regions < 0 || regions > INT32_MAX) return -1;
    return static_cast<int32_t>(regions);
}

void CheckPortals() {
    const VisData& vis = gVis;
    Check(vis.portalCount >= 0 && vis.portals.size() == 2 * static_cast<size_t>(vis.portalCount));
    Check(vis.windings.size() == static_cast<size_t>(vis.portalCount));
    Check(vis.regionPortals.size() == static_cast<size_t>(vis.regionCount));
    size_t listed = 0;
    for (int32_t region = 0; region < vis.regionCount; ++region) {
        const std::vector<int32_t>& list = vis.regionPortals[static_cast<size_t>(region)];
        Check(list.size() <= static_cast<size_t>(kMaxRegionPortals));
        for (int32_t index : list) {
            Check(index >= 0 && static_cast<size_t>(index) < vis.portals.size());
            const VisPortal& portal = vis.portals[static_cast<size_t>(index)];
            // The other direction of the portal leads back here.
            Check(vis.portals[static_cast<size_t>(index ^ 1)].target == region);
            Check(portal.target >= 0 && portal.target < vis.regionCount);
            Check(portal.winding != nullptr && portal.winding->numPoints >= 3 &&
                  portal.winding->numPoints <= Winding::kMaxPoints);
        }
        listed += list.size();
    }
    Check(listed == vis.portals.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetCompilerState();
    const std::string path = fuzz::InputFile(data, size);
    const int32_t named = NamedRegions(data, size);
    const bool plausible = named >= 0 && named <= kLargeLevelRegions;
    const int32_t levelRegions = plausible ? named : 1;
    const bool read = fuzz::WithoutCriticalError([&] { ReadPortalFile(path, levelRegions); });
    if (!plausible && named >= 0) Check(!read);
    if (read) CheckPortals();
    fuzz::ResetCompilerState();
    return 0;
}
