#pragma once
// Coplanar faces merged into per-plane lists exactly as TryMergeFace and
// PurgeMergedFaces (face_merge.h) keep them, without their list walks: a face
// can only merge with a face that has a corner where it has one, so the faces
// are found through a hash of their corners, and the one the list walk would
// meet first is the one earliest in list order. The list order itself is kept
// as a number per face (pushing at the head takes the next number below or
// above the others, reversing flips the direction), so that neither pushing,
// reversing nor dropping a face walks the list.
//
// CSG merges every face it keeps into its plane's list and reverses the list
// after each (PurgeMergedFaces), and the final tree's faces are merged list by
// list; on large levels the floor and ceiling planes hold thousands of faces,
// and the walks made both quadratic.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/core/geometry/polygons/face.h"

class FaceMergeLists {
public:
    FaceMergeLists() = default;
    FaceMergeLists(const FaceMergeLists&) = delete;
    FaceMergeLists& operator=(const FaceMergeLists&) = delete;
    // Frees every face still held.
    ~FaceMergeLists();

    // Lists are numbered from 0 by the caller (CSG uses the plane number).

    // list = TryMergeFace (face, list): the face merges with the first face
    // of the list it merges with (that one is marked merged away and the
    // merged face tries again), or goes to the head of the list. Takes the
    // face.
    void Merge(Face* face, int32_t list);
    // list = PurgeMergedFaces (list): the faces merged away are freed, the
    // rest reversed.
    void Purge(int32_t list);
    // The list as a linked list (through next), in list order; the list is
    // empty afterwards and the caller owns the faces.
    Face* Take(int32_t list);
    // Lists numbered below this may hold faces.
    int32_t ListLimit() const { return static_cast<int32_t>(lists_.size()); }

private:
    // Every face ever put in a list, by its serial number (from 1): a face
    // that leaves its list keeps its entry, marked gone, so that an entry of
    // a cell is told from one of a later face at the same address.
    struct Entry {
        Face* face;
        int32_t list;
        int64_t order;  // position in its list (see MergeList)
        bool live;      // still in its list
    };
    using Serial = uint64_t;
    // A list: its faces in order of `order`, rising unless reversed.
    struct MergeList {
        int64_t low = 0, high = 0;  // the smallest and largest order given
        bool reversed = false;
        std::vector<Serial> faces;      // faces added (some may have left since)
        std::vector<Face*> mergedAway;  // marked merged away, freed by Purge
    };
    struct Cell {
        int32_t list;
        int64_t x, y, z;
        bool operator==(const Cell& other) const {
            return list == other.list && x == other.x && y == other.y && z == other.z;
        }
    };
    struct CellHash {
        size_t operator()(const Cell& cell) const;
    };
    using CellFaces = std::vector<Serial>;
    struct Found {
        int64_t order;
        Serial serial;
    };

    MergeList& ListAt(int32_t list);
    Entry& EntryOf(Serial serial) { return entries_[static_cast<size_t>(serial - 1)]; }
    // The faces of the list with a corner within the merge tolerance of one
    // of the face's corners, in list order (valid until the next call).
    const std::vector<Serial>& Candidates(const Face& face, int32_t list);
    // Puts the face at the head of the list.
    void PushHead(Face* face, int32_t list);

    std::vector<Entry> entries_;
    std::unordered_map<Cell, CellFaces, CellHash> cells_;
    std::vector<MergeList> lists_;
    // Kept between calls of Candidates, which happen for every face merged.
    std::vector<Found> foundScratch_;
    std::vector<Serial> candidatesScratch_;
};
