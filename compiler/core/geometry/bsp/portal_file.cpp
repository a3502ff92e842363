/*
 * Writes the portal file of a finished tree in two walks over the same tree order, front before
 * back. The first sets each leaf's regionNum and counts portals for the header. The second reads
 * those numbers and writes one line for each portal that has a winding and is carried from its
 * front leaf. The whole text is built in memory before the file is replaced.
 */
#include "compiler/core/geometry/bsp/portal_file.h"

#include <cmath>
#include <cstdio>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/path_names.h"
#include "compiler/core/common/replace_file.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/options.h"

namespace {

// Region numbers for inner nodes and solid leaves, which get no region of their own.
constexpr int32_t kInnerNodeRegion = -99;
constexpr int32_t kSolidRegion = -1;
constexpr char kLineEnd[] = "\r\n";

// Leaves whose portals are left out of the file: solid, clip-only and
// flagged leaves.
bool SkipsPortalLines(int32_t contents) {
    return ContentsWithout(contents, 0x1d) == kContentsSolid;
}

// A portal that the file carries from this leaf: the leaf is in front of it
// and both sides hold the same contents.
bool WrittenFrom(const Portal& p, const BspNode* leaf) {
    // Only the front leaf carries a portal, so a portal between two leaves is written once, not
    // from both; a portal between leaves of different contents is never written.
    return p.nodes[0] == leaf && p.nodes[1] && p.nodes[0]->contents == p.nodes[1]->contents;
}

void Number(BspNode* node, PortalRegionCounts* counts) {
    while (!node->IsLeaf()) {
        node->regionNum = kInnerNodeRegion;
        Number(node->children[0], counts);
        node = node->children[1];
    }
    if (IsSolidContents(node->contents)) {
        node->regionNum = kSolidRegion;
        return;
    }
    // Post-increment: the first numbered leaf gets 0, and regions ends as the count of numbered
    // leaves.
    node->regionNum = counts->regions++;
    for (const Portal* p = node->portals; p; p = p->NextIn(node))
        if (WrittenFrom(*p, node)) ++counts->portals;
}

void AppendFormat(std::string* text, const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    text->append(buffer);
}

void AppendPortalLines(const BspNode* node, std::string* text) {
    while (!node->IsLeaf()) {
        AppendPortalLines(node->children[0], text);
        node = node->children[1];
    }
    if (SkipsPortalLines(node->contents)) return;
    for (const Portal* p = node->portals; p; p = p->NextIn(node)) {
        // Portals whose winding was dropped while cutting are left out here.
        if (!p->winding || !WrittenFrom(*p, node)) continue;
        const Winding& w = *p->winding;
        Plane own;
        w.GetPlane(&own);
        const Plane& plane = WorkingPlane(p->planeNum);
        // A winding that faces against its plane lists its regions the other
        // way round, so that the first region is always behind the winding.
        const bool turned = DotProduct(own.normal, plane.normal) < 0.99f;
        // With the winding's normal the reverse of the plane's, the dot is -1 and nodes[1] is
        // written first; the 0.99 bound counts only nearly equal normals as not turned.
        const BspNode* first = p->nodes[turned ? 1 : 0];
        const BspNode* second = p->nodes[turned ? 0 : 1];
        AppendFormat(text, "%i ", w.numPoints);
        AppendFormat(text, "%i ", first->regionNum);
        AppendFormat(text, "%i ", second->regionNum);
        for (int i = 0; i < w.numPoints; ++i) {
            text->append("(");
            for (int a = 0; a < 3; ++a)
                text->append(FormatPortalCoordinate(static_cast<float>(w.points[i][a])));
            text->append(") ");
        }
        text->append(kLineEnd);
    }
}

}  // namespace

bool PortalFileWritesWinding(const Portal& p) {
    // The same tests AppendPortalLines makes for a portal seen from its front leaf, without the
    // winding check, so the windings kept by this test are the ones the file writes.
    return p.nodes[0] && !SkipsPortalLines(p.nodes[0]->contents) && WrittenFrom(p, p.nodes[0]);
}

std::string PortalFilePath(const std::string& outputPath) {
    std::string path = outputPath;
    StripExtension(path);
    return path + ".$$p";
}

PortalRegionCounts NumberPortalRegions(BspNode* root) {
    PortalRegionCounts counts;
    Number(root, &counts);
    return counts;
}

std::string FormatPortalCoordinate(float coordinate) {
    // Held for the whole function, so both formats below run under it.
    CLocaleScope cLocale;
    char buffer[64];
    // 12.0004 rounds to 12 and is written "12 "; 12.5 is off by 0.5 and written "12.500000 ".
    const float rounded = RoundNearest(coordinate);
    // Whole numbers beyond the int range (only with a huge -bound) keep the
    // decimal form rather than overflow.
    if (std::fabs(coordinate - rounded) < 0.001f && std::fabs(rounded) < 2147483648.0f)
        std::snprintf(buffer, sizeof buffer, "%i ", static_cast<int>(rounded));
    else
        std::snprintf(buffer, sizeof buffer, "%f ", static_cast<double>(coordinate));
    return buffer;
}

std::string PortalFileText(const BspNode* root, const PortalRegionCounts& counts) {
    std::string text = "PORT";
    text.append(kLineEnd);
    AppendFormat(&text, "%i", counts.regions);
    text.append(kLineEnd);
    AppendFormat(&text, "%i", counts.portals);
    text.append(kLineEnd);
    AppendPortalLines(root, &text);
    return text;
}

void WritePortalFile(BspNode* root, const std::string& path) {
    const PortalRegionCounts counts = NumberPortalRegions(root);
    const std::string text = PortalFileText(root, counts);
    if (!ReplaceFileContents(path, text.data(), text.size())) CriticalError("E078");
}

// The :: selects the free function that takes a path; unqualified, the name would resolve to this
// member.
void BspNode::WritePortalFile(BspNode* root) {
    ::WritePortalFile(root, PortalFilePath(gOptions.outputPath));
}
