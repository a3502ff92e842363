#include "editor/ui/app/doc_template.h"

#include "editor/document/ziv_doc.h"

CZIVDoc* CZivMultiViewTemplate::OpenDocumentFile(std::string* path) {
    auto* doc = new CZIVDoc;
    if (!path) {
        doc->SetTitle(kUntitledLevelName);
        if (!doc->OnNewDocument()) {
            delete doc;
            return nullptr;
        }
        return doc;
    }
    if (!doc->OnOpenDocument(*path)) {
        delete doc;
        return nullptr;
    }
    doc->SetPathName(path->c_str());
    return doc;
}
