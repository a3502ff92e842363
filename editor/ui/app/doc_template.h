#pragma once
// CZivMultiViewTemplate: the document template of one view kind. Every
// template makes the same document; they differ in the view their first
// frame shows. Each keeps its own copy of the document menu (the shared menu
// of its documents).

#include <string>

#include "platform/ui/menu_model.h"

class CZIVDoc;

class CZivMultiViewTemplate {
public:
    // kind: 1 top, 2 side, 4 front, 8 3-D.
    CZivMultiViewTemplate(int kind, plat::MenuPtr menu) : kind_(kind), menu_(std::move(menu)) {}

    int Kind() const { return kind_; }
    const plat::MenuPtr& Menu() const { return menu_; }

    // A new document with the file's level (path given; a relative path may
    // be rewritten, see CZIVDoc::LoadLevel) or with a new, untitled level
    // (path null), shown in one child frame per layout slot. Null, with no
    // document left behind, when that failed.
    CZIVDoc* OpenDocumentFile(std::string* path);

private:
    int kind_;
    plat::MenuPtr menu_;
};
