/*
 * Keeps each edge in its own heap record, so a CFaceEdge pointer stays valid while other edges are
 * inserted or erased. Copies make new records with the same index pairs. The ring-editing calls
 * find a pointer's slot by a linear scan with IndexOf.
 */
#include "level/blocks/face_polygon.h"

CFacePoly::CFacePoly(const CFacePoly& other) {
    Assign(other);
}

CFacePoly& CFacePoly::operator=(const CFacePoly& other) {
    Assign(other);
    return *this;
}

void CFacePoly::Assign(const CFacePoly& other) {
    // Returns early on self-assignment, since clearing first would destroy the records being
    // copied.
    if (&other == this) return;
    edges_.clear();
    edges_.reserve(other.edges_.size());
    for (const auto& e : other.edges_) edges_.push_back(std::make_unique<CFaceEdge>(*e));
}

CFacePoly CFacePoly::Triangle(int32_t a, int32_t b, int32_t c) {
    CFacePoly poly;
    poly.AddEdge(a, b);
    poly.AddEdge(b, c);
    poly.AddEdge(c, a);
    return poly;
}

int CFacePoly::AddEdge(int32_t a, int32_t b) {
    edges_.push_back(std::make_unique<CFaceEdge>(CFaceEdge{a, b}));
    return int(edges_.size()) - 1;
}

int CFacePoly::FindEdgeFrom(int32_t v) const {
    for (size_t i = 0; i < edges_.size(); ++i)
        if (edges_[i]->first == v) return int(i);
    return -1;
}

int CFacePoly::IndexOf(const CFaceEdge* edge) const {
    for (size_t i = 0; i < edges_.size(); ++i)
        if (edges_[i].get() == edge) return int(i);
    return -1;
}

CFaceEdge* CFacePoly::InsertVertex(int32_t v, CFaceEdge* edge) {
    const int at = IndexOf(edge);
    if (at < 0) return nullptr;
    // For example, edge (2, 5) with v = 7 becomes (2, 7), followed by a new (7, 5). The caller's
    // record stays the first half.
    auto added = std::make_unique<CFaceEdge>(CFaceEdge{v, edge->second});
    edge->second = v;
    edges_.insert(edges_.begin() + at + 1, std::move(added));
    return edge;
}

void CFacePoly::MergeEdges(CFaceEdge* e1, CFaceEdge* e2) {
    // Merging an edge with itself would delete it. e1 takes e2's end whether or not the two are
    // neighbours.
    if (e1 == e2 || IndexOf(e1) < 0 || IndexOf(e2) < 0) return;
    e1->second = e2->second;
    RemoveEdge(e2);
}

int CFacePoly::RemoveVertex(int i, int32_t& outFrom, int32_t& outTo) {
    const int count = GetCount();
    if (count < 2 || i < 0 || i >= count) return 0;
    // For example, in the ring (0,1), (1,2), (2,3), (3,0) with i = 0, the previous edge is (3,0).
    // outFrom is 3 and outTo is 1, and (3,0) becomes (3,1), which drops vertex 0.
    CFaceEdge* previous = GetEdge(i == 0 ? count - 1 : i - 1);
    CFaceEdge* edge = GetEdge(i);
    outFrom = previous->first;
    outTo = edge->second;
    MergeEdges(previous, edge);
    return 1;
}

void CFacePoly::RemoveEdge(CFaceEdge* edge) {
    const int at = IndexOf(edge);
    if (at >= 0) edges_.erase(edges_.begin() + at);
}

// Only first vertices are read, so an open ring's final end vertex is left out.
std::vector<int32_t> CFacePoly::Vertices() const {
    std::vector<int32_t> out;
    out.reserve(edges_.size());
    for (const auto& e : edges_) out.push_back(e->first);
    return out;
}
