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
        first = false;
    }
    return !first;
}

}  // namespace

void PropertyEdit::Begin(const std::vector<CLevelObj*>& objects, Record record) {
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
}

bool PropertyEdit::Apply(const std::vector<CLevelObj*>& objects, Record record,
                         const std::function<bool()>& change) {
    if (!theDocument) return false;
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
