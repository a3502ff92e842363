/*
 * Keeps owned clones of level objects in gTreeState.clipboard. A copy empties the clipboard,
 * deleting its clones, and fills it with fresh clones. A paste hands out new clones, so the held
 * objects stay for later pastes.
 */
#include "level/editing/object_clipboard.h"

void ClearObjectClipboard() {
    for (CLevelObj* object : gTreeState.clipboard) delete object;
    gTreeState.clipboard.clear();
}

int CopyToClipboard(CLevelObj* object) {
    ClearObjectClipboard();
    CLevelObj* clone = object ? object->Clone() : nullptr;
    if (!clone) return 0;
    clone->SetPosition(CVec3(), 0);
    // Renderer handles belong to the document's renderers, not to the copy.
    clone->RefreshTextures(8);
    gTreeState.clipboard.push_back(clone);
    return 1;
}

int CopySelectionToClipboard(const std::vector<CLevelObj*>* objects) {
    if (!objects) return 0;
    if (objects->size() == 1) return CopyToClipboard((*objects)[0]);
    ClearObjectClipboard();
    if (objects->empty()) return 0;
    CVec3 sum;
    for (CLevelObj* object : *objects) {
        if (!object) continue;
        sum.Add(*object->GetPosition());
        if (CLevelObj* clone = object->Clone()) {
            clone->RefreshTextures(8);
            gTreeState.clipboard.push_back(clone);
        }
    }
    // The divisor counts every element, including nulls and failed clones. Positions (0,0,0) and
    // (4,0,0) give centroid (2,0,0), and the clones sit at (-2,0,0) and (2,0,0).
    const float n = float(objects->size());
    const CVec3 centroid(sum.x / n, sum.y / n, sum.z / n);
    for (CLevelObj* clone : gTreeState.clipboard) {
        CVec3 place;
        place.SetDiff(*clone->GetPosition(), centroid);
        clone->SetPosition(place, 1);
    }
    return gTreeState.clipboard.empty() ? 0 : 1;
}

int PasteClipboard(std::vector<CLevelObj*>* out) {
    // The count is the clipboard's size, even when some clones fail to be made.
    const int count = int(gTreeState.clipboard.size());
    if (!out) return count;
    out->clear();
    for (CLevelObj* held : gTreeState.clipboard) {
        if (CLevelObj* clone = held->Clone()) {
            clone->RefreshTextures(1);
            out->push_back(clone);
        }
    }
    return count;
}
