#include "compiler/core/geometry/polygons/face_merge_lists.h"

#include <algorithm>
#include <cmath>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/polygons/face_merge.h"

namespace {

// Corners merge within 0.001 on every axis; cells are much larger, so the
// corners near a point lie in at most two cells per axis. The lookup widens
// the tolerance a little, so that rounding never hides a corner. The cells
// are centred on the multiples of their size, where corners mostly lie, so
// that a lookup mostly reads one cell.
constexpr double kCellSize = 1.0 / 16.0;
constexpr double kReach = 0.0011;

int64_t CellOf(double v) {
    return static_cast<int64_t>(std::floor(v / kCellSize + 0.5));
}

}  // namespace

size_t FaceMergeLists::CellHash::operator()(const Cell& cell) const {
    uint64_t h = static_cast<uint32_t>(cell.list);
    for (int64_t v : {cell.x, cell.y, cell.z}) h = (h ^ static_cast<uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

FaceMergeLists::~FaceMergeLists() {
    for (MergeList& list : lists_) {
        for (Face* face : list.mergedAway) FreeFace(face);
        for (Face* face : list.faces)
            if (live_.erase(face)) FreeFace(face);
    }
}

FaceMergeLists::MergeList& FaceMergeLists::ListAt(int32_t list) {
    if (list < 0) CriticalError("Invalid plane number %d", list);
    if (static_cast<size_t>(list) >= lists_.size()) lists_.resize(static_cast<size_t>(list) + 1);
    return lists_[static_cast<size_t>(list)];
}

const FaceMergeLists::Entry* FaceMergeLists::Live(const Face* face, uint64_t serial) const {
    const auto found = live_.find(face);
    if (found == live_.end() || found->second.serial != serial) return nullptr;
    return &found->second;
}

const std::vector<Face*>& FaceMergeLists::Candidates(const Face& face, int32_t list) {
    std::vector<std::pair<int64_t, Face*>>& found = foundScratch_;
    found.clear();
    for (int i = 0; i < face.numPoints; ++i) {
        const float* p = face.points[i];
        int64_t low[3], high[3];
        for (int a = 0; a < 3; ++a) {
            low[a] = CellOf(static_cast<double>(p[a]) - kReach);
            high[a] = CellOf(static_cast<double>(p[a]) + kReach);
        }
        for (int64_t x = low[0]; x <= high[0]; ++x)
            for (int64_t y = low[1]; y <= high[1]; ++y)
                for (int64_t z = low[2]; z <= high[2]; ++z) {
                    const auto cell = cells_.find(Cell{list, x, y, z});
                    if (cell == cells_.end()) continue;
                    // Entries of faces that left the list are dropped on the
                    // way, so that a cell where many merges happened does
                    // not keep growing.
                    CellFaces& faces = cell->second;
                    size_t kept = 0;
                    for (const auto& [other, serial] : faces) {
                        const Entry* entry = Live(other, serial);
                        if (!entry) continue;
                        found.emplace_back(entry->order, other);
                        faces[kept++] = {other, serial};
                    }
                    faces.resize(kept);
                }
    }
    const bool reversed = ListAt(list).reversed;
    std::sort(found.begin(), found.end(), [reversed](const auto& a, const auto& b) {
        return reversed ? a.first > b.first : a.first < b.first;
    });
    std::vector<Face*>& faces = candidatesScratch_;
    faces.clear();
    for (size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].second != found[i - 1].second) faces.push_back(found[i].second);
    return faces;
}

void FaceMergeLists::PushHead(Face* face, int32_t list) {
    MergeList& merge = ListAt(list);
    const int64_t order = merge.reversed ? ++merge.high : --merge.low;
    const uint64_t serial = nextSerial_++;
    live_[face] = Entry{list, order, serial};
    merge.faces.push_back(face);
    for (int i = 0; i < face->numPoints; ++i) {
        const float* p = face->points[i];
        cells_[Cell{list, CellOf(p[0]), CellOf(p[1]), CellOf(p[2])}].emplace_back(face, serial);
    }
}

void FaceMergeLists::Merge(Face* face, int32_t list) {
    MergeList& merge = ListAt(list);
    for (;;) {
        Face* merged = nullptr;
        Face* partner = nullptr;
        for (Face* g : Candidates(*face, list)) {
            merged = TryMerge(face, g);
            if (merged) {
                partner = g;
                break;
            }
        }
        if (!merged) break;
        FreeFace(face);
        partner->numPoints = -1;
        live_.erase(partner);
        merge.mergedAway.push_back(partner);
        face = merged;
    }
    PushHead(face, list);
}

void FaceMergeLists::Purge(int32_t list) {
    MergeList& merge = ListAt(list);
    for (Face* face : merge.mergedAway) FreeFace(face);
    merge.mergedAway.clear();
    merge.reversed = !merge.reversed;
}

Face* FaceMergeLists::Take(int32_t list) {
    MergeList& merge = ListAt(list);
    std::vector<std::pair<int64_t, Face*>> faces;
    for (Face* face : merge.faces) {
        const auto found = live_.find(face);
        // A face freed after merging away may have left its address to a
        // face of another list.
        if (found == live_.end() || found->second.list != list) continue;
        faces.emplace_back(found->second.order, face);
        live_.erase(found);
    }
    std::sort(faces.begin(), faces.end());
    if (merge.reversed) std::reverse(faces.begin(), faces.end());
    Face* head = nullptr;
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        it->second->next = head;
        head = it->second;
    }
    merge.faces.clear();
    return head;
}
