#pragma once
// The one table that maps the level objects' page records (by template id)
// to the page classes of the Object Properties window, and the one instance
// of each page class. A kind whose class is not built has no maker; the
// window leaves its tab out.
//
// The instances are made on first use and destroyed together when the
// window that shows them goes (the document closing), so that no page
// outlives the widgets it was placed in; the next window makes them anew.
#include <memory>
#include <span>

class CObjPropPage;

enum class PageKind {
    kPosition,
    kObject,
    kGroup,
    kBlock,
    kSurfaces,
    kSurfaceTexture,  // inside the surfaces page
    kSurfaceFlags,    // inside the surfaces page
    kMultiBlock,
    kEntityInfo,
    kStart,
    kLight,
    kModel,
    kAction,  // "behaviour"
    kSkills,  // inside the behaviour page
    kSound,
    kPath,
};

using PageMaker = std::unique_ptr<CObjPropPage> (*)();

struct PageKindEntry {
    PageKind kind;
    int templateId;
    const char* caption;
    // False for the pages shown inside another page rather than as a tab.
    bool tab;
    // Null while the kind has no page class.
    PageMaker make;
};

template <class Page>
std::unique_ptr<CObjPropPage> MakePage() {
    return std::make_unique<Page>();
}

std::span<const PageKindEntry> PageKindTable();
// Null for a template id no kind has.
const PageKindEntry* FindPageKind(int templateId);
const PageKindEntry* FindPageKind(PageKind kind);

// The page of the template id, made on first use; null when the kind has no
// class (or there is no such kind).
CObjPropPage* GetObjPropPage(int templateId);
// The page if it was made, without making it.
CObjPropPage* FindObjPropPage(int templateId);
// Every page made so far is released and destroyed.
void DestroyObjPropPages();
// Every page made so far is released now and destroyed once the event being
// delivered has been (a key in one of its fields may be closing the level);
// the next page asked for is made anew.
void DeleteObjPropPagesLater();
