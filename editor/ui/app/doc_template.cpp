#include "editor/ui/app/doc_template.h"

#include "editor/document/frame_hooks.h"
#include "editor/document/ziv_doc.h"
#include "level/services/settings_records.h"

namespace {

// One frame per layout slot, each with the view of its slot's kind; none
// while the main frame takes no documents.
void OpenLayoutFrames() {
    CViewStatePrefs& views = gSettings.viewState;
    const int count =
        views.slotCount < CViewStatePrefs::kSlotCount ? views.slotCount : CViewStatePrefs::kSlotCount;
    for (int i = 0; i < count; ++i) {
        views.pendingSlot = i;
        FrameOpenViewFrame(views.slots[size_t(i)].kind);
    }
    views.pendingSlot = -1;
}

}  // namespace

CZIVDoc* CZivMultiViewTemplate::OpenDocumentFile(std::string* path) {
    auto* doc = new CZIVDoc;
    if (!path) {
        doc->SetTitle(kUntitledLevelName);
        if (!doc->OnNewDocument()) {
            delete doc;
            return nullptr;
        }
        OpenLayoutFrames();
        return doc;
    }
    if (!doc->OnOpenDocument(*path)) {
        delete doc;
        return nullptr;
    }
    doc->SetPathName(path->c_str());
    OpenLayoutFrames();
    return doc;
}
