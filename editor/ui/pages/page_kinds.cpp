/*
 * Keeps the table of property-page kinds and one lazily made page per table row. Lookups by
 * template id or by kind scan the table in order and stop at the first match. GetObjPropPage makes
 * a row's page on first request and keeps it in the slot with the same index, while
 * FindObjPropPage only reads that slot. Both teardown functions release every made page before
 * destroying any, now or after the current event, and leave the slots empty so the next request
 * makes a fresh page.
 */
#include "editor/ui/pages/page_kinds.h"

#include <array>

#include "editor/ui/pages/action_page.h"
#include "editor/ui/pages/block_page.h"
#include "editor/ui/pages/entity_info_page.h"
#include "editor/ui/pages/group_page.h"
#include "editor/ui/pages/light_page.h"
#include "editor/ui/pages/model_page.h"
#include "editor/ui/pages/multi_block_page.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "editor/ui/pages/object_page.h"
#include "editor/ui/pages/path_page.h"
#include "editor/ui/pages/position_page.h"
#include "editor/ui/pages/skills_page.h"
#include "editor/ui/pages/sound_page.h"
#include "editor/ui/pages/start_page.h"
#include "platform/ui/deferred_delete.h"
#include "editor/ui/pages/surface_flags_page.h"
#include "editor/ui/pages/surface_texture_page.h"
#include "editor/ui/pages/surfaces_page.h"
#include "level/objects/property_pages.h"

namespace {

// Row order fixes each kind's slot in Instances(). Several rows share a caption such as
// "properties", so only the template id and the kind serve as keys, and each template id must be
// unique for lookups to find the right row.
constexpr PageKindEntry kKinds[] = {
    {PageKind::kPosition, kPagePosition, "position", true, &MakePage<CPositionPage>},
    {PageKind::kObject, kPageObject, "object", true, &MakePage<CObjectPage>},
    {PageKind::kGroup, kPageGroup, "properties", true, &MakePage<CGroupPage>},
    {PageKind::kBlock, kPageBlock, "properties", true, &MakePage<CBlockPage>},
    {PageKind::kSurfaces, kPageSurfaces, "surface", true, &MakePage<CSurfacesPage>},
    {PageKind::kSurfaceTexture, kPageSurfaceTexture, "texture", false, &MakePage<CSurfaceTexturePage>},
    {PageKind::kSurfaceFlags, kPageSurfaceFlags, "flags", false, &MakePage<CSurfaceFlagsPage>},
    {PageKind::kMultiBlock, kPageMultiBlock, "<blocks>", true, &MakePage<CMultiBlockPage>},
    {PageKind::kEntityInfo, kPageEntityInfo, "properties", true, &MakePage<CEntityInfoPage>},
    {PageKind::kStart, kPageStart, "properties", true, &MakePage<CStartPage>},
    {PageKind::kLight, kPageLight, "properties", true, &MakePage<CLightPage>},
    {PageKind::kModel, kPageModel, "properties", true, &MakePage<CModelPage>},
    {PageKind::kAction, kPageAction, "behaviour", true, &MakePage<CActionPage>},
    {PageKind::kSkills, 213, "skills", false, &MakePage<CSkillsPage>},
    {PageKind::kSound, kPageSound, "properties", true, &MakePage<CSoundPage>},
    {PageKind::kPath, kPagePath, "properties", true, &MakePage<CPathPage>},
};

constexpr size_t kKindCount = std::size(kKinds);

std::array<std::unique_ptr<CObjPropPage>, kKindCount>& Instances() {
    // A function-local static, made on the first call, with one slot per row of kKinds at the same
    // index.
    static std::array<std::unique_ptr<CObjPropPage>, kKindCount> instances;
    return instances;
}

// Gives -1 for a template id no row has; callers turn that into null.
int IndexOf(int templateId) {
    for (size_t i = 0; i < kKindCount; ++i)
        if (kKinds[i].templateId == templateId) return int(i);
    return -1;
}

}  // namespace

std::span<const PageKindEntry> PageKindTable() {
    return kKinds;
}

const PageKindEntry* FindPageKind(int templateId) {
    const int i = IndexOf(templateId);
    return i < 0 ? nullptr : &kKinds[i];
}

const PageKindEntry* FindPageKind(PageKind kind) {
    for (const PageKindEntry& entry : kKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

CObjPropPage* GetObjPropPage(int templateId) {
    const int i = IndexOf(templateId);
    // A row without a maker gives null and leaves its slot empty, so FindObjPropPage also gives
    // null for it.
    if (i < 0 || !kKinds[i].make) return nullptr;
    auto& page = Instances()[size_t(i)];
    // Only the first call makes the page; later calls return the same object until a teardown
    // empties the slot.
    if (!page) page = kKinds[i].make();
    return page.get();
}

CObjPropPage* FindObjPropPage(int templateId) {
    const int i = IndexOf(templateId);
    return i < 0 ? nullptr : Instances()[size_t(i)].get();
}

void DestroyObjPropPages() {
    auto& instances = Instances();
    // Every page is released before any is destroyed, so a page's Release still finds the other
    // pages alive.
    for (auto& page : instances)
        if (page) page->Release();
    // Pages holding other pages (sub-pages) let them go as they are destroyed;
    // each page is destroyed once, by its slot.
    for (auto& page : instances) page.reset();
}

void DeleteObjPropPagesLater() {
    auto& instances = Instances();
    for (auto& page : instances)
        if (page) page->Release();
    // In slot order, as above; the slots are free for new pages at once.
    for (auto& page : instances) plat::DeleteWindowLater(page.release());
}
