/*
 * Turns user changes of the document's map properties into undo steps that put the earlier values
 * back. Begin takes a copy of the values, the document's serial and its modified flag. End
 * compares that copy with the current values: if they differ it records one CUndoMapValues step,
 * otherwise it restores the flag. Apply runs a change and records a step of its own only while no
 * edit is open, so every change between Begin and End goes into the single step End records. All
 * four functions share the one file-wide openEdit record.
 */
#include "editor/document/properties/map_property_edit.h"

#include <cstring>
#include <new>

#include "editor/document/map_properties.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/objects/object_types.h"

namespace {

// The values the dialog edits; the palette is the level palette loader's.
bool SameValues(const MapProperties& a, const MapProperties& b) {
    // Fog, sun and ambient are compared byte for byte, while nexus and the sun angles use ==. The
    // palette file is not compared, so a palette change on its own counts as no change.
    return std::memcmp(a.fog, b.fog, sizeof a.fog) == 0 && a.nexus == b.nexus &&
           a.sunAzimuth == b.sunAzimuth && a.sunElevation == b.sunElevation &&
           std::memcmp(a.sun, b.sun, sizeof a.sun) == 0 &&
           std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0;
}

// Puts the values back as they were; the palette stays as it is.
class CUndoMapValues : public CUndoAction {
public:
    explicit CUndoMapValues(const MapProperties& values)
        : CUndoAction(kUndoDocumentValues, 0, 0), values_(values) {}
    // The palette is moved out before the assignment and back after it, so restoring the stored
    // values keeps the current palette file. Without a document nothing is restored. The call
    // returns null because no level object is involved.
    CLevelObj* Apply() override {
        if (CZIVDoc* doc = ZivDocument()) {
            std::string palette = std::move(doc->mapProperties.paletteFile);
            doc->mapProperties = values_;
            doc->mapProperties.paletteFile = std::move(palette);
        }
        return nullptr;
    }

private:
    MapProperties values_;
};

// The step is committed only when RecordUndoAction reports that it took the action.
void RecordStep(const MapProperties& before) {
    if (RecordUndoAction(new (std::nothrow) CUndoMapValues(before), 1)) CommitUndoStep();
}

struct OpenEdit {
    bool open = false;
    uint64_t doc = 0;  // the document's serial
    MapProperties before;
    // The modified flag as it was at Begin. End puts it back when nothing changed.
    int wasModified = 0;
};

OpenEdit openEdit;

}  // namespace

void MapPropertiesEdit::Begin() {
    // A second Begin closes the first edit, which records it if anything changed.
    if (openEdit.open) End();
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    // The serial lets End and Apply tell whether the document edited at Begin is still the current
    // one.
    openEdit = OpenEdit{true, doc->Serial(), doc->mapProperties, doc->IsModified()};
}

void MapPropertiesEdit::End() {
    if (!openEdit.open) return;
    CZIVDoc* doc = ZivDocument();
    // The document that was edited may have closed meanwhile.
    if (doc && doc->Serial() == openEdit.doc) {
        if (!SameValues(openEdit.before, doc->mapProperties))
            RecordStep(openEdit.before);
        else
            doc->SetModifiedFlag(openEdit.wasModified);
    }
    // Cleared in every case, even when the document was replaced, so the next Apply records a step
    // of its own.
    openEdit = OpenEdit{};
}

bool MapPropertiesEdit::IsOpen() {
    return openEdit.open;
}

bool MapPropertiesEdit::Apply(const std::function<void()>& change) {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return false;
    // An edit still open for a document that has since been replaced is dropped without recording,
    // so this change becomes its own step.
    if (openEdit.open && openEdit.doc != doc->Serial()) openEdit = OpenEdit{};
    const MapProperties before = doc->mapProperties;
    change();
    if (SameValues(before, doc->mapProperties)) return false;
    // Inside an open edit nothing is recorded here. End records once, from the values taken at
    // Begin.
    if (!openEdit.open) RecordStep(before);
    doc->SetModifiedFlag(1);
    return true;
}
