#pragma once
// CFacePoly, the outline of one block face while the block is built or
// edited: a ring of edge records between vertex indices, each edge's second
// vertex being the next edge's first. The ring may be open while it is being
// put together.

#include <cstdint>
#include <memory>
#include <vector>

struct CFaceEdge {
    int32_t first = 0;
    int32_t second = 0;
};

class CFacePoly {
public:
    CFacePoly() = default;
    // Deep copies: new records with the same index pairs.
    CFacePoly(const CFacePoly& other);
    CFacePoly& operator=(const CFacePoly& other);
    CFacePoly(CFacePoly&&) noexcept = default;
    CFacePoly& operator=(CFacePoly&&) noexcept = default;
    ~CFacePoly() = default;

    void Assign(const CFacePoly& other);
    // The ring (a, b), (b, c), (c, a).
    static CFacePoly Triangle(int32_t a, int32_t b, int32_t c);

    int GetCount() const { return int(edges_.size()); }
    // Edge i; no range check.
    CFaceEdge* GetEdge(int i) const { return edges_[size_t(i)].get(); }
    // Appends (a, b); returns its index.
    int AddEdge(int32_t a, int32_t b);
    // The first edge leaving vertex v, or -1.
    int FindEdgeFrom(int32_t v) const;
    // Where the record sits in the ring, or -1.
    int IndexOf(const CFaceEdge* edge) const;
    // Splits (x, y) into (x, v) and a new (v, y) right after it; returns the
    // edge (null when it is not in the ring).
    CFaceEdge* InsertVertex(int32_t v, CFaceEdge* edge);
    // e1 runs on to e2's second vertex; e2 leaves the ring. Nothing happens
    // unless both are distinct edges of the ring.
    void MergeEdges(CFaceEdge* e1, CFaceEdge* e2);
    // Takes out the vertex where edge i - 1 (the last for i = 0) meets edge i:
    // outFrom gets the previous edge's first vertex, outTo edge i's second,
    // and the two edges become one. 0 (nothing changed) when i is out of
    // range or the ring has fewer than two edges.
    int RemoveVertex(int i, int32_t& outFrom, int32_t& outTo);
    // Deletes the record and takes it out of the ring.
    void RemoveEdge(CFaceEdge* edge);

    // The first vertex of every edge, in ring order: the face's corners.
    std::vector<int32_t> Vertices() const;

private:
    std::vector<std::unique_ptr<CFaceEdge>> edges_;
};
