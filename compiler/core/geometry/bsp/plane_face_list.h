#pragma once
// Faces grouped by working plane: after CSG every surviving face of one
// entity and hull sits in the PlaneFaceList of its plane, and the tree builder
// partitions these lists. PlaneBuckets is the sorting stage in between: one
// face list per working plane number.
#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/core/common/thread_free_list.h"
#include "compiler/core/geometry/polygons/face.h"

struct PlaneFaceList {
    PlaneFaceList* next = nullptr;
    int32_t planeNum = 0;  // working plane shared by all its faces
    int32_t blockNum = 0;  // block number of its first face
    float mins[3] = {0.0f, 0.0f, 0.0f};
    float maxs[3] = {0.0f, 0.0f, 0.0f};
    // Set once the list's plane has been used as a split plane.
    bool onNode = false;
    int32_t contents[2] = {0, 0};  // contents of its first face (front, back)
    Face* faces = nullptr;         // owned

    // Bounds of every corner of its faces, from 9999999 and -9999999. A list
    // without faces is the critical error "E062"; a face whose front or back
    // contents is 0 or positive is the critical error "E063".
    void ComputeBounds();

    ZIV_RECYCLED_ALLOCATION(PlaneFaceList)
};

// A zeroed list, counted as live.
PlaneFaceList* AllocPlaneFaceList();
// Frees the list record only (not its faces); null is ignored.
void FreePlaneFaceList(PlaneFaceList* list);
// Frees a chain of lists linked through next, with their faces.
void FreePlaneFaceLists(PlaneFaceList* lists);

// Lists allocated and not yet freed, and the most there were at once.
int32_t LivePlaneFaceListCount();
int32_t PeakPlaneFaceListCount();

// Number of lists in a chain.
int32_t CountPlaneFaceLists(const PlaneFaceList* lists);

// Owns a chain of lists (with their faces) until it is handed on.
class PlaneFaceListChain {
public:
    PlaneFaceListChain() = default;
    explicit PlaneFaceListChain(PlaneFaceList* lists) : head_(lists) {}
    PlaneFaceListChain(const PlaneFaceListChain&) = delete;
    PlaneFaceListChain& operator=(const PlaneFaceListChain&) = delete;
    ~PlaneFaceListChain() { FreePlaneFaceLists(head_); }

    void Push(PlaneFaceList* list) {
        list->next = head_;
        head_ = list;
    }
    // Takes the head list off (its link cleared); null when empty.
    PlaneFaceList* Pop() {
        PlaneFaceList* list = head_;
        if (list) {
            head_ = list->next;
            list->next = nullptr;
        }
        return list;
    }
    PlaneFaceList* head() const { return head_; }
    bool empty() const { return head_ == nullptr; }
    PlaneFaceList* Release() { return std::exchange(head_, nullptr); }

private:
    PlaneFaceList* head_ = nullptr;
};

// Face lists indexed by working plane number, grown on demand. Faces still
// held when the buckets go away are freed.
class PlaneBuckets {
public:
    PlaneBuckets() = default;
    PlaneBuckets(const PlaneBuckets&) = delete;
    PlaneBuckets& operator=(const PlaneBuckets&) = delete;
    ~PlaneBuckets() { Clear(); }

    // The list head of a plane, the array grown to planeNum + 1 when needed.
    // A negative number is the critical error "Invalid plane number %d".
    Face*& At(int32_t planeNum);
    // Pushes a face at the head of its plane's list.
    void Push(Face* face);
    int32_t size() const { return static_cast<int32_t>(buckets_.size()); }
    // Frees every face held and empties the array.
    void Clear();

    // Every non-empty bucket, for plane numbers below both the plane table's
    // size and the bucket count, becomes a new list (pushed at the head, so
    // the chain runs from the highest plane number down) with planeNum,
    // blockNum and both contents from its first face, and its bounds. The
    // buckets are empty afterwards.
    PlaneFaceList* BuildPlaneFaceLists();

private:
    std::vector<Face*> buckets_;
};
