/*
 * Keeps every face ever added as an entry by serial, each list as its serials plus an order range
 * and pending frees, and a hash from corner cells to serials. Merge asks Candidates for the faces
 * touching the new face's corners in list order. It tries TryMerge on each and repeats with the
 * merged face, then PushHead gives that face a head order. Purge frees merged-away faces and flips
 * direction, and Take relinks the live faces.
 */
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
    // Rounds to the nearest multiple of 1/16: v = 1.0 gives 16.5, floored to 16, and so does 1.03,
    // while 1.04 gives 17.14, so 17.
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
        for (Serial serial : list.faces) {
            Entry& entry = EntryOf(serial);
            // A dead entry was either merged away, and is freed through mergedAway, or handed out
            // by Take, and then belongs to the caller.
            if (!entry.live) continue;
            entry.live = false;
            FreeFace(entry.face);
        }
    }
}

FaceMergeLists::MergeList& FaceMergeLists::ListAt(int32_t list) {
    if (list < 0) CriticalError("Invalid plane number %d", list);
    if (static_cast<size_t>(list) >= lists_.size()) lists_.resize(static_cast<size_t>(list) + 1);
    return lists_[static_cast<size_t>(list)];
}

const std::vector<FaceMergeLists::Serial>& FaceMergeLists::Candidates(const Face& face, int32_t list) {
    std::vector<Found>& found = foundScratch_;
    found.clear();
    for (int i = 0; i < face.numPoints; ++i) {
        const float* p = face.points[i];
        int64_t low[3], high[3];
        for (int a = 0; a < 3; ++a) {
            // Example: a corner at x = 1.03125 searches cells 16 to 17, since 1.03015 rounds to 16
            // and 1.03235 to 17; at x = 1.0 both ends give 16.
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
                    for (Serial serial : faces) {
                        const Entry& entry = EntryOf(serial);
                        if (!entry.live) continue;
                        found.push_back({entry.order, serial});
                        faces[kept++] = serial;
                    }
                    faces.resize(kept);
                }
    }
    const bool reversed = ListAt(list).reversed;
    // Sorting by order in the list's current direction puts first the face that TryMergeFace's
    // walk from the head would reach first.
    std::sort(found.begin(), found.end(), [reversed](const Found& a, const Found& b) {
        return reversed ? a.order > b.order : a.order < b.order;
    });
    std::vector<Serial>& faces = candidatesScratch_;
    faces.clear();
    // A face found through several corners appears several times. Orders are unique within a list,
    // so its copies sit side by side after the sort and only the first is kept.
    for (size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].serial != found[i - 1].serial) faces.push_back(found[i].serial);
    return faces;
}

void FaceMergeLists::PushHead(Face* face, int32_t list) {
    MergeList& merge = ListAt(list);
    // The head is the lowest order while rising and the highest while reversed, so the new face
    // goes one past that end. Pushing A, B, C unreversed gives -1, -2, -3, with C first.
    const int64_t order = merge.reversed ? ++merge.high : --merge.low;
    entries_.push_back(Entry{face, list, order, true});
    const Serial serial = entries_.size();
    merge.faces.push_back(serial);
    for (int i = 0; i < face->numPoints; ++i) {
        const float* p = face->points[i];
        cells_[Cell{list, CellOf(p[0]), CellOf(p[1]), CellOf(p[2])}].push_back(serial);
    }
}

void FaceMergeLists::Merge(Face* face, int32_t list) {
    MergeList& merge = ListAt(list);
    for (;;) {
        Face* merged = nullptr;
        Serial partner = 0;
        for (Serial g : Candidates(*face, list)) {
            merged = TryMerge(face, EntryOf(g).face);
            if (merged) {
                partner = g;
                break;
            }
        }
        if (!merged) break;
        FreeFace(face);
        Entry& gone = EntryOf(partner);
        // The partner is only marked and held until Purge, matching TryMergeFace leaving it in the
        // list for PurgeMergedFaces. With live false, its cell entries are skipped from now on.
        gone.face->numPoints = -1;
        gone.live = false;
        merge.mergedAway.push_back(gone.face);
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
    for (Serial serial : merge.faces) {
        Entry& entry = EntryOf(serial);
        if (!entry.live) continue;
        faces.emplace_back(entry.order, entry.face);
        entry.live = false;
    }
    std::sort(faces.begin(), faces.end());
    // Ascending order, reversed when the list is reversed, gives list order. The loop links from
    // the back so that the first face ends up as the head.
    if (merge.reversed) std::reverse(faces.begin(), faces.end());
    Face* head = nullptr;
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        it->second->next = head;
        head = it->second;
    }
    merge.faces.clear();
    return head;
}
