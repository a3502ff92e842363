#pragma once
// What the document needs of the project bar's "Resources" page: the tree of
// the level's files and script actions, built whole when the document asks,
// kept in step item by item as resources come and go, and taken down before
// the level's entries are deleted. The page installs the hooks when it
// exists; unset hooks do nothing (a document without a frame).

class CResourceEntry;

struct ProjectTreeHookSet {
    // Creates the page the first time, then fills the tree anew.
    void (*buildProjectTree)(int redraw) = nullptr;
    // One entry's item added under its kind's group, or removed from it.
    void (*addResourceTreeItem)(CResourceEntry* entry) = nullptr;
    void (*removeResourceTreeItem)(CResourceEntry* entry) = nullptr;
    // The page leaves the project bar and its items go.
    void (*destroyProjectTree)() = nullptr;
};

extern ProjectTreeHookSet ProjectTreeHooks;
