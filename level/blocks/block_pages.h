#pragma once
// The page records of blocks that carry level data: the "surface" page with
// its list of sub-pages, and the "<blocks>" page of a multiple block
// selection with its list of blocks.

#include <vector>

#include "level/objects/property_pages.h"

class CBlockObj;

class SurfacesPageRef : public PropertyPageRef {
public:
    using PropertyPageRef::PropertyPageRef;
    // Filled once, by the first block that hands out its pages.
    PropertyPageList subPages;
};

class MultiBlockPageRef : public PropertyPageRef {
public:
    using PropertyPageRef::PropertyPageRef;
    void ClearBlocks() { blocks.clear(); }
    void AddBlock(CBlockObj* block) { blocks.push_back(block); }
    // Forgets a block that is going away.
    void RemoveBlock(const CBlockObj* block);
    std::vector<CBlockObj*> blocks;
};
