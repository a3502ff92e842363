#pragma once
// Shared pieces of the visibility tests: portal files written by hand from
// rooms and axis-aligned openings, a fixture that reads one into the
// visibility state with a level image of matching regions, and the checks of
// the visibility rows of a compiled level.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/visibility/vis_data.h"
#include "compiler/core/visibility/vis_portal_file.h"
#include "compiler/core/visibility/vis_regions.h"
#include "compiler/core/visibility/vis_rows.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace vis_test {

// An axis-aligned rectangular opening between two regions: on the plane
// where coordinate `axis` equals `at`, spanning lo..hi on the other two axes
// (lo and hi hold all three axes; the value on `axis` is ignored). Region
// `high` lies on the side of greater coordinates, `low` on the other.
struct Opening {
    int axis;
    double at;
    std::array<double, 3> lo, hi;
    int low, high;
};

// The portal line of the opening as the geometry stage writes it: the first
// region lies in front of the plane of the corners (whose normal is
// (p2 - p0) x (p1 - p0)).
inline std::string PortalLine(const Opening& o) {
    const int u = (o.axis + 1) % 3, v = (o.axis + 2) % 3;
    std::array<std::array<double, 3>, 4> corners;
    const double uv[4][2] = {{o.lo[u], o.lo[v]}, {o.lo[u], o.hi[v]}, {o.hi[u], o.hi[v]}, {o.hi[u], o.lo[v]}};
    for (int i = 0; i < 4; ++i) {
        corners[i][o.axis] = o.at;
        corners[i][u] = uv[i][0];
        corners[i][v] = uv[i][1];
    }
    // The normal's component on the axis, by the winding rule.
    auto normalOnAxis = [&](const std::array<std::array<double, 3>, 4>& c) {
        double a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = c[1][k] - c[0][k];
            b[k] = c[2][k] - c[0][k];
        }
        const double n[3] = {b[1] * a[2] - b[2] * a[1], b[2] * a[0] - b[0] * a[2], b[0] * a[1] - b[1] * a[0]};
        return n[o.axis];
    };
    // The first region written is `high`: the normal must point to it.
    if (normalOnAxis(corners) < 0) std::swap(corners[1], corners[3]);
    std::string line = "4 " + std::to_string(o.high) + " " + std::to_string(o.low) + " ";
    for (const auto& c : corners) {
        line += "(";
        for (double x : c) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%g ", x);
            line += buffer;
        }
        line += ") ";
    }
    return line + "\r\n";
}

inline std::string PortalFileText(int regions, const std::vector<Opening>& openings) {
    std::string text =
        "PORT\r\n" + std::to_string(regions) + "\r\n" + std::to_string(openings.size()) + "\r\n";
    for (const Opening& o : openings) text += PortalLine(o);
    return text;
}

// A door in a wall across x at `x`, from y0 to y1 and z0 to z1, between the
// region west of it and the one east of it.
inline Opening DoorX(double x, double y0, double y1, int west, int east, double z0 = 0, double z1 = 100) {
    return {0, x, {0, y0, z0}, {0, y1, z1}, west, east};
}
// A door in a wall across y at `y`, from x0 to x1, between the region south of
// it and the one north of it.
inline Opening DoorY(double y, double x0, double x1, int south, int north, double z0 = 0, double z1 = 100) {
    return {1, y, {x0, 0, z0}, {x1, 0, z1}, south, north};
}

// The regions set in a decompressed row.
inline std::set<int> RowRegions(const std::vector<uint8_t>& row, int regions) {
    std::set<int> seen;
    for (int k = 0; k < regions; ++k)
        if (row[static_cast<size_t>(k >> 3)] & (1 << (k & 7))) seen.insert(k);
    return seen;
}

// Checks every region's row of the level (regions numbered as in the portal
// file: record k + 1 is region k) and returns the regions each one sees:
// the offset points into lump 4, the row decompresses to the region count's
// bytes within the lump, no bit beyond the last region is set, and every
// region sees itself.
inline std::vector<std::set<int>> CheckedRows(const LevelImage& level) {
    const BspComponent& bsp = level.bsp;
    std::vector<std::set<int>> rows;
    if (bsp.regions.empty()) {
        ADD_FAILURE() << "no regions";
        return rows;
    }
    const int regions = static_cast<int>(bsp.regions.size()) - 1;
    const size_t rowBytes = VisRowBytes(regions);
    const size_t lumpLength = static_cast<size_t>(bsp.visibilityLength);
    for (int k = 0; k < regions; ++k) {
        SCOPED_TRACE("region " + std::to_string(k));
        const int32_t offset = bsp.regions[static_cast<size_t>(k) + 1].visOffset;
        EXPECT_GE(offset, 0);
        EXPECT_LT(static_cast<size_t>(offset), lumpLength);
        if (offset < 0 || static_cast<size_t>(offset) >= lumpLength) {
            rows.emplace_back();
            continue;
        }
        std::vector<uint8_t> row;
        size_t used = 0;
        EXPECT_TRUE(DecompressVis(bsp.visibility.data() + offset, lumpLength - static_cast<size_t>(offset),
                                  rowBytes, &row, &used));
        EXPECT_EQ(row.size(), rowBytes);
        if (regions % 8 != 0) {
            EXPECT_EQ(row.back() >> (regions % 8), 0) << "bits beyond the last region";
        }
        rows.push_back(RowRegions(row, regions));
        EXPECT_TRUE(rows.back().count(k)) << "a region sees itself";
    }
    return rows;
}

// The region pairs of the portal lines of a portal file.
inline std::vector<std::pair<int, int>> PortalNeighbours(const std::string& text) {
    std::vector<std::pair<int, int>> pairs;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // the header word
    std::getline(in, line);  // regions
    std::getline(in, line);  // portals
    while (std::getline(in, line)) {
        int corners = 0, a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%d %d %d", &corners, &a, &b) == 3) pairs.emplace_back(a, b);
    }
    return pairs;
}

// Reads hand-made portal files into the visibility state, with a level image
// whose region table fits them, from a fresh state for every test.
class VisTest : public ::testing::Test {
protected:
    VisTest() {
        gLevel.Reset();
        gVis.Clear();
    }
    ~VisTest() override {
        gLevel.Reset();
        gVis.Clear();
    }

    std::string Path(const std::string& name = "level.$$p") const { return dir_.file(name); }

    // Writes the text and reads it with a level of `levelRegions` regions
    // (the file's own count when negative). Returns the critical error's
    // message, or "".
    std::string Read(const std::string& text, int levelRegions = -1) {
        testing_support::WriteText(Path(), text);
        if (levelRegions < 0) levelRegions = HeaderRegions(text);
        SetLevelRegions(levelRegions);
        try {
            ReadPortalFile(Path(), levelRegions);
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // Reads the portal file and computes the rows; returns the critical
    // error's message, or "".
    std::string Compute(int regions, const std::vector<Opening>& openings) {
        const std::string message = Read(PortalFileText(regions, openings), regions);
        if (!message.empty()) return message;
        try {
            CalcVisibility();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // The regions each region sees after Compute.
    std::vector<std::set<int>> Seen() { return CheckedRows(gLevel); }

    static void SetLevelRegions(int regions) {
        gLevel.bsp.regions.assign(static_cast<size_t>(regions < 0 ? 0 : regions) + 1, RegionRecord{});
        gLevel.bsp.regions[0].contents = -128;
        for (size_t i = 0; i < gLevel.bsp.regions.size(); ++i) gLevel.bsp.regions[i].visOffset = -1;
        for (size_t i = 1; i < gLevel.bsp.regions.size(); ++i) gLevel.bsp.regions[i].contents = -256;
    }

    static int HeaderRegions(const std::string& text) {
        int regions = 0;
        char word[80];
        if (std::sscanf(text.c_str(), "%79s %d", word, &regions) != 2) return 0;
        return regions < 0 || regions > 100000 ? 0 : regions;
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

}  // namespace vis_test
