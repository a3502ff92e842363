#include "compiler/core/visibility/vis_portal_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/common/log.h"
#include "compiler/core/visibility/vis_data.h"

namespace {

// Reads the file's text the way the C library's formatted input reads it:
// a blank in the format skips any white space, conversions skip leading
// white space, other characters must match exactly.
class PortalFileScanner {
public:
    explicit PortalFileScanner(std::string text) : text_(std::move(text)) {}

    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // "%<max>s": one to max characters that are not white space.
    bool Word(size_t max) {
        SkipSpace();
        size_t n = 0;
        while (pos_ < text_.size() && n < max && !std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
            ++n;
        }
        return n > 0;
    }

    // "%i": decimal, or octal and hexadecimal with their prefixes. A number
    // beyond the 32-bit range is refused.
    bool Int(int32_t* value) {
        SkipSpace();
        if (pos_ >= text_.size()) return false;
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(start, &end, 0);
        if (end == start) return false;
        pos_ += static_cast<size_t>(end - start);
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
        *value = static_cast<int32_t>(v);
        return true;
    }

    // "%lf". Values that are not finite (as the float they are narrowed to
    // later) are refused: no polygon can be cut with them.
    bool Double(double* value) {
        SkipSpace();
        if (pos_ >= text_.size()) return false;
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        const double v = std::strtod(start, &end);
        if (end == start) return false;
        pos_ += static_cast<size_t>(end - start);
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        *value = v;
        return true;
    }

    bool Literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

private:
    std::string text_;
    size_t pos_ = 0;
};

std::string ReadWholeFile(const std::string& path) {
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file) CriticalError(" \nCan't read interim file %s\n", path.c_str());
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
    if (std::ferror(file.get())) CriticalError(" \nCan't read interim file %s\n", path.c_str());
    return text;
}

// "(%lf %lf %lf ) ": three numbers in parentheses. As with the formatted
// input, a missing closing parenthesis goes unnoticed once the numbers are
// read.
bool ReadCorner(PortalFileScanner& in, double corner[3]) {
    if (!in.Literal('(')) return false;
    for (int axis = 0; axis < 3; ++axis)
        if (!in.Double(&corner[axis])) return false;
    in.SkipSpace();
    if (in.Literal(')')) in.SkipSpace();
    return true;
}

void AddToRegion(int32_t region, int32_t portal) {
    std::vector<int32_t>& list = gVis.regionPortals[static_cast<size_t>(region)];
    if (static_cast<int32_t>(list.size()) >= kMaxRegionPortals)
        CriticalError(" \nE11c: Map size - region with too many portals");
    list.push_back(portal);
}

}  // namespace

void ReadPortalFile(const std::string& path, int32_t levelRegions) {
    gVis.Clear();
    PortalFileScanner in(ReadWholeFile(path));
    CLocaleScope cLocale;

    int32_t regions = 0, portals = 0;
    const bool header = in.Word(79) && in.Int(&regions) && in.Int(&portals);
    in.SkipSpace();
    if (!header || regions < 0 || portals < 0) CriticalError("E116");
    LogPrintf(" \nGenerating %i portals ...", static_cast<int>(portals));
    if (portals > kMaxVisPortals) CriticalError("E079: Map size - too many portals!");
    // A portal file of another level (or of an earlier compile of this one)
    // is a header this level cannot use.
    if (regions != levelRegions) CriticalError("E116");

    gVis.regionCount = regions;
    gVis.portalCount = portals;
    gVis.rowWords = VisRowWords(regions);
    gVis.windings.reserve(static_cast<size_t>(portals));
    gVis.portals.resize(2 * static_cast<size_t>(portals));
    gVis.regionPortals.resize(static_cast<size_t>(regions));

    for (int32_t i = 0; i < portals; ++i) {
        int32_t corners = 0, a = 0, b = 0;
        const bool counts = in.Int(&corners) && in.Int(&a) && in.Int(&b);
        if (!counts) CriticalError("E118");
        in.SkipSpace();
        if (corners < 3 || corners > Winding::kMaxPoints) CriticalError("E119");
        if (a < 0 || a >= regions || b < 0 || b >= regions) CriticalError("E11A");

        auto winding = std::make_unique<Winding>(corners);
        winding->flag = 1;
        for (int32_t c = 0; c < corners; ++c)
            if (!ReadCorner(in, winding->points[c])) CriticalError("E11B");
        in.SkipSpace();

        Plane plane;
        winding->GetPlane(&plane);
        plane.ClassifyType();

        VisPortal& forward = gVis.portals[2 * static_cast<size_t>(i)];
        forward.plane = ReversedPlane(plane);
        forward.target = b;
        forward.winding = winding.get();
        AddToRegion(a, 2 * i);

        VisPortal& backward = gVis.portals[2 * static_cast<size_t>(i) + 1];
        backward.plane = plane;
        backward.target = a;
        backward.winding = winding.get();
        AddToRegion(b, 2 * i + 1);

        gVis.windings.push_back(std::move(winding));
    }
}
