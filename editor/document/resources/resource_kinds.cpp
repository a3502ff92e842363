/*
 * Holds the table of resource kinds and the lookups over it. Each row links a kind to its
 * extension patterns, its project-tree text, its name rules and the tree's group item. The group
 * item is the only field that changes. The remaining functions map a kind to the facts used when
 * placing and loading its files.
 */
#include "editor/document/resources/resource_kinds.h"

#include "library/file_name.h"

namespace {

// Not const, because groupItem is filled in through the row pointers that FindResourceKind returns
// and is emptied by ClearResourceTreeItems.
ResourceKindRow gKinds[] = {
    {kResourceScript, "*.skr", "script files", 1, 22},
    {kResourceWorld, "*.lvx *.qle", "world files", 1, 22},
    {kResourceMap, "*.$$m *.map", "map files", 1, 22},
    {kResourcePicture, "*.pcx *.bmp *.tga", "picture files", 1, 32},
    {kResourceWad, "*.$$w *.wad", "wad files", 1, 32},
    {kResourceModel, "*.mdl", "model file", 1, 32},
    {kResourceTerrain, "*.hmp", "terrain files", 1, 32},
    {kResourceSound, "*.wav *.ogg", "sound files", 1, 32},
    {kResourceCompiledLevel, "*.lvc", "level files", 1, 32},
    {kResourceMisc, "*.*", "misc", 0, 0},
};

}  // namespace

std::span<ResourceKindRow> ResourceKindTable() {
    return gKinds;
}

int ResourceKindFromName(const char* path) {
    const fname_t name(path);
    for (const ResourceKindRow& row : gKinds) {
        // The misc row's "*.*" would match any name, so the scan stops there and misc is only the
        // fallback.
        if (row.kind == kResourceMisc) break;
        if (name.HasExtIn(row.patterns)) return row.kind;
    }
    return kResourceMisc;
}

ResourceKindRow* FindResourceKind(int kind) {
    for (ResourceKindRow& row : gKinds) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

void ClearResourceTreeItems() {
    for (ResourceKindRow& row : gKinds) row.groupItem = nullptr;
}

// Sounds get an entity type here yet are not among the displayable kinds below, so they can be
// placed but never get a loaded object.
uint32_t EntityTypeForResourceKind(int kind) {
    switch (kind) {
        case kResourcePicture:
            return 0x80810;
        case kResourceModel:
            return 0x80820;
        case kResourceTerrain:
            return 0x80880;
        case kResourceSound:
            return 0x81000;
        case kResourceCompiledLevel:
            return 0x80840;
        default:
            return 0;
    }
}

bool IsDisplayableResourceKind(int kind) {
    return kind == kResourcePicture || kind == kResourceModel || kind == kResourceTerrain ||
           kind == kResourceCompiledLevel;
}
