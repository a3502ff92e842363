#pragma once
// Changes of the level's map properties (fogs, nexus, sun and ambient) made
// by the user. The setters of map_properties.h only store, as the level
// reader needs them to; a change made through here marks the document
// modified and is an undo step that puts the old values back, so a fog or
// sun set in Map Properties is neither lost on Close without the save
// question nor beyond Undo. The dialog opens one edit for as long as it
// runs: what it changes is one step.

#include <functional>

class MapPropertiesEdit {
public:
    // Opens one step for the changes that follow, until End. An open step
    // is ended first.
    static void Begin();
    // Closes the open step: recorded when the values differ from those at
    // Begin; when they do not, the modified flag is as it was at Begin.
    static void End();
    static bool IsOpen();

    // Runs change: inside an open step it joins it, else it is a step of its
    // own. True when a value changed; the document is then marked modified.
    // Without a document nothing runs (false).
    static bool Apply(const std::function<void()>& change);
};
