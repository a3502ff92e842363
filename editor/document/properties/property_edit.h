#pragma once
// Edits made on the Object Properties pages. Each one is an undo step of its
// own and marks the document modified, so that nothing typed on a page can
// be lost by closing without the save prompt, and Undo gives it back. An
// arrow held on a spin edit is bracketed into one step: Begin at its first
// step, End when the button is released; the changes in between join it.
// Likewise the changes typed into one text field of one object are one step
// (ApplyTyped) until the field loses the focus (EndTyping), another edit is
// made or the step is no longer the newest in the history.
//
// Object content is recorded whole (the geometry snapshot, which copies the
// object back in place so pages bound to it stay valid); face values by the
// face-texture record.

#include <functional>
#include <vector>

class CLevelObj;

class PropertyEdit {
public:
    // The undo record an edit of the objects takes.
    enum Record { kContent, kFaces };

    // Opens one step over the objects for the changes that follow, until
    // End. An open step of another edit is ended first.
    static void Begin(const std::vector<CLevelObj*>& objects, Record record);
    // Closes the open step: kept when something changed meanwhile, else
    // dropped. Nothing while none is open.
    static void End();
    static bool IsOpen();

    // Runs change on the objects: inside an open step it joins it, else it
    // becomes a step of its own. change answers whether it changed anything;
    // when it did, the document is marked modified, when not, no step is
    // left. Without a document nothing runs (false).
    static bool Apply(const std::vector<CLevelObj*>& objects, Record record,
                      const std::function<bool()>& change);
    static bool Apply(CLevelObj* object, Record record, const std::function<bool()>& change);

    // Apply for a change typed into the text field: while the field keeps
    // typing into the same object and the step this started is still the
    // newest, the change joins that step (which holds the object as it was
    // before the first character); otherwise a new step begins.
    static bool ApplyTyped(const void* field, CLevelObj* object, Record record,
                           const std::function<bool()>& change);
    // Ends the typing into the field (it lost the focus); nothing for
    // another field.
    static void EndTyping(const void* field);

    // Forgets an open step without committing it (the document is closing),
    // and the typing.
    static void Reset();
};
