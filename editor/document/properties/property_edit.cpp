#include "editor/document/properties/property_edit.h"

#include "level/editing/undo_stack.h"
#include "level/objects/object_types.h"
#include "level/services/level_document.h"

namespace {

struct OpenStep {
    bool open = false;
    bool recorded = false;
    bool changed = false;
};

OpenStep openStep;

// The field being typed into and the step the typing started.
struct TypingRun {
    const void* field = nullptr;
    CLevelObj* object = nullptr;
    unsigned version = 0;  // of the history once the step was pushed
};

TypingRun typing;

int UndoType(PropertyEdit::Record record) {
    return record == PropertyEdit::kFaces ? kEditFaceTextures : kEditSnapshot;
}

// One action per object, the first starting a new step. false when the
// history could not take them (it is then cleared, the edit still goes on).
bool RecordObjects(const std::vector<CLevelObj*>& objects, PropertyEdit::Record record) {
    bool first = true;
    for (CLevelObj* object : objects) {
        if (!object) continue;
        if (!RecordUndo(object, nullptr, first ? 1 : 0, UndoType(record))) return false;
        // Face edits set the texture's material entry too.
        if (record == PropertyEdit::kFaces) RecordFaceMaterials();
        first = false;
    }
    return !first;
}

}  // namespace

void PropertyEdit::Begin(const std::vector<CLevelObj*>& objects, Record record) {
    typing = TypingRun{};
    if (openStep.open) End();
    if (!theDocument) return;
    openStep = OpenStep{true, RecordObjects(objects, record), false};
}

void PropertyEdit::End() {
    if (!openStep.open) return;
    if (openStep.recorded) {
        if (openStep.changed)
            CommitUndoStep();
        else
            DiscardUndoStep();
    }
    openStep = OpenStep{};
}

bool PropertyEdit::IsOpen() {
    return openStep.open;
}

void PropertyEdit::Reset() {
    if (openStep.open && openStep.recorded) DiscardUndoStep();
    openStep = OpenStep{};
    typing = TypingRun{};
}

bool PropertyEdit::Apply(const std::vector<CLevelObj*>& objects, Record record,
                         const std::function<bool()>& change) {
    if (!theDocument) return false;
    typing = TypingRun{};
    // A step the history let go meanwhile (cleared, or the document that
    // held it closed) is open no more.
    if (openStep.open && openStep.recorded && !GetRecordingStep()) openStep = OpenStep{};
    if (openStep.open) {
        const bool changed = change();
        if (changed) {
            openStep.changed = true;
            theDocument->SetModifiedFlag(1);
        }
        return changed;
    }
    const bool recorded = RecordObjects(objects, record);
    const bool changed = change();
    if (recorded) {
        if (changed)
            CommitUndoStep();
        else
            DiscardUndoStep();
    }
    if (changed) theDocument->SetModifiedFlag(1);
    return changed;
}

bool PropertyEdit::Apply(CLevelObj* object, Record record, const std::function<bool()>& change) {
    return Apply(std::vector<CLevelObj*>{object}, record, change);
}

bool PropertyEdit::ApplyTyped(const void* field, CLevelObj* object, Record record,
                              const std::function<bool()>& change) {
    if (!theDocument || !field || !object) return false;
    const bool joins = typing.field == field && typing.object == object &&
                       typing.version == GetUndoListVersion() && CanUndo() && !openStep.open;
    if (joins) {
        const bool changed = change();
        if (changed) theDocument->SetModifiedFlag(1);
        return changed;
    }
    const unsigned before = GetUndoListVersion();
    const bool changed = Apply(object, record, change);
    // Only a step of this edit, pushed just now, is joined by what follows.
    const unsigned after = GetUndoListVersion();
    if (changed && after == before + 1 && CanUndo()) typing = TypingRun{field, object, after};
    return changed;
}

void PropertyEdit::EndTyping(const void* field) {
    if (field && typing.field == field) typing = TypingRun{};
}
