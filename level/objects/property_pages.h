#pragma once
// Property pages as the level objects hand them out.
//
// Each level-object class keeps static page records, one per page it shows,
// made at program start and gone at exit. A record carries the page's dialog
// template id and its name; the editor's Object Properties window turns it
// into the real page (matching it by record address or template id). The
// level model itself never sees a window.

#include <vector>

// Dialog template ids of the object pages.
inline constexpr int kPageObject = 150;          // "object": every object
inline constexpr int kPagePosition = 211;        // "position": every object but the root
inline constexpr int kPageGroup = 199;           // "properties" of groups and the root
inline constexpr int kPageBlock = 198;           // "properties" of blocks
inline constexpr int kPageSurfaces = 203;        // "surface" of blocks
inline constexpr int kPageSurfaceTexture = 205;  // "texture", a sub-page of the surfaces page
inline constexpr int kPageSurfaceFlags = 206;    // "flags", a sub-page of the surfaces page
inline constexpr int kPageMultiBlock = 217;      // "<blocks>": a multiple block selection
inline constexpr int kPageEntityInfo = 201;      // "properties" of plain entities
inline constexpr int kPageStart = 196;
inline constexpr int kPageLight = 195;
inline constexpr int kPageSound = 197;
inline constexpr int kPagePath = 200;
inline constexpr int kPageModel = 191;
inline constexpr int kPageAction = 194;  // "behaviour", the model's second page

// One static page of a level-object class. Classes whose pages keep level
// data (the surfaces page's sub-page lists, the multi-block page's block list)
// derive from it.
class PropertyPageRef {
public:
    constexpr PropertyPageRef(int templateId_, const char* name_) : templateId(templateId_), name(name_) {}
    PropertyPageRef(const PropertyPageRef&) = delete;
    PropertyPageRef& operator=(const PropertyPageRef&) = delete;

    const int templateId;
    const char* const name;
};

// The three growable arrays that GetPropertyPages appends to, kept in step:
// the pages, their template ids and their names.
struct PropertyPageList {
    std::vector<PropertyPageRef*> pages;
    std::vector<int> ids;
    std::vector<const char*> names;

    void Append(PropertyPageRef& page) {
        pages.push_back(&page);
        ids.push_back(page.templateId);
        names.push_back(page.name);
    }
    int Count() const { return int(pages.size()); }
    bool Contains(const PropertyPageRef& page) const {
        for (const PropertyPageRef* p : pages)
            if (p == &page) return true;
        return false;
    }
    void Clear() {
        pages.clear();
        ids.clear();
        names.clear();
    }
};
