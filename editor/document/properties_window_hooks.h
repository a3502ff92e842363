#pragma once
// What the document needs of the Object Properties window, which lives in
// the user interface: the window installs the pointers when the main frame
// is made. Without them (tests of the core, no frame) the document's hooks
// do nothing and the window counts as hidden.

class CLevelObj;

struct PropertiesWindowHookSet {
    // Makes the hidden window, bound to the slot holding the properties
    // object; a window made before is destroyed first.
    void (*create)(CLevelObj** binding) = nullptr;
    // Destroys the window with the document; its pages go with it and are
    // made anew for the next window.
    void (*destroy)() = nullptr;
    int (*isVisible)() = nullptr;
    void (*showPages)() = nullptr;
    void (*refreshPage)() = nullptr;
    void (*dropObjectPages)(CLevelObj* object) = nullptr;
    // What the pages' fields hold but have not applied is forgotten: they
    // show their object's values again.
    void (*discardPendingEdits)() = nullptr;
};

extern PropertiesWindowHookSet PropertiesWindowHooks;
