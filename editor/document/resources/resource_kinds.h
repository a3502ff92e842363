#pragma once
// The kinds of the level's resource files, by extension, with the rules for
// their names and the project tree's group item of each kind.

#include <cstdint>
#include <span>

struct TreeItemRecord;

enum ResourceKind : int {
    kResourceScript = 0,
    kResourceWorld = 1,  // level sources
    kResourceMap = 2,    // build exports and brush maps
    kResourcePicture = 3,
    kResourceWad = 4,
    kResourceModel = 5,
    kResourceTerrain = 6,
    kResourceSound = 7,
    kResourceCompiledLevel = 8,
    kResourceMisc = 9,
};

struct ResourceKindRow {
    int32_t kind;
    const char* patterns;     // "*.pcx *.bmp *.tga"
    const char* description;  // the project tree's group text
    int32_t noBlank;          // names may hold no blank
    int32_t maxLength;        // longest file name without folder; 0 for no limit
    TreeItemRecord* groupItem = nullptr;
};

// The ten rows in kind order.
std::span<ResourceKindRow> ResourceKindTable();
// The first of kinds 0 to 8 whose patterns hold the file's extension (its
// first three characters, in any case); 9 when none does.
int ResourceKindFromName(const char* path);
// The row of a kind, or null.
ResourceKindRow* FindResourceKind(int kind);
// Forgets every group item (before the project tree is rebuilt).
void ClearResourceTreeItems();
// The entity type code that places a file of the kind in the level: 0 for
// kinds that are not placed.
uint32_t EntityTypeForResourceKind(int kind);
// Kinds whose files load a level object (pictures, models, terrains,
// compiled levels).
bool IsDisplayableResourceKind(int kind);
