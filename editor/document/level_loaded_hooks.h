#pragma once
// What the set-up after every new or loaded level (CZIVDoc::OnLevelLoaded)
// needs of the editor's parts that live outside the document: the Add menus
// and the views' tool modes. Each part installs its hook when it starts; an unset
// hook does nothing (a document without windows, or a part not present), and the set-up goes on in its order.

struct LevelLoadedHookSet {
    // The Add menus follow the level's prefabs and entity kinds.
    void (*refreshAddMenus)() = nullptr;
    // The views forget the tool modes they remembered.
    void (*detachToolModesFromViews)() = nullptr;
};

extern LevelLoadedHookSet LevelLoadedHooks;
