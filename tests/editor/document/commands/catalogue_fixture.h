/*
 * Test base that resets the command services and the object clipboard around each test and builds
 * its level through the document's own insert calls. OpenLevel has to run before any object
 * pointer, Tree() or a level-dependent Query is used; until then the pointers are null and Tree()
 * returns an empty string. Place gives each object a name and a position, inserts it and then
 * updates it from its parent's world matrix. This is how a block inside G ends up positioned
 * relative to G. Query calls a slot's query directly, without going through a table refresh.
 */
#pragma once
// A document with a small level for the command tests: blocks A and B in
// the root, group G holding block C, light L; nothing selected, no undo
// step, an empty clipboard. Tree() writes the level as "A B G(C) L".

#include <string>

#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/level/block_test_shapes.h"

namespace catalogue_test {

class CatalogueTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // Restoring the default service set on both sides of a test keeps hooks that one test
        // installed from reaching the next.
        CommandServices = CommandServiceSet();
        ClearObjectClipboard();
    }
    void TearDown() override {
        CommandServices = CommandServiceSet();
        ClearObjectClipboard();
        DocTest::TearDown();
    }

    // A new level with the fixture's objects; every command bound.
    CZIVDoc* OpenLevel() {
        doc = new CZIVDoc;
        doc->SetTitle(kUntitledLevelName);
        EXPECT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        // The root is read from the global level state once the new document has created it.
        root = gLevelState.root;
        a = AddBlock("A", CVec3(0, 0, 0), root);
        b = AddBlock("B", CVec3(64, 0, 0), root);
        g = CLevelObj::Create(OBJ_GROUP);
        Place(g, "G", CVec3(128, 0, 0), root);
        // C sits at G's local origin, and Place updates C with G's world matrix.
        c = AddBlock("C", CVec3(0, 0, 0), g);
        l = CLevelObj::Create(OBJ_LIGHT);
        Place(l, "L", CVec3(0, 64, 0), root);
        // The undo step and the modified flag are cleared after all the inserts, so tests start
        // from an unchanged level.
        ClearUndo();
        doc->SetModifiedFlag(0);
        UpdateAllCommands();
        return doc;
    }

    CLevelObj* AddBlock(const char* name, const CVec3& at, CLevelObj* group) {
        // A 16-unit cube centred on the object's own origin.
        CLevelObj* block = MakeBoxBlock(CVec3(-8, -8, -8), CVec3(8, 8, 8));
        Place(block, name, at, group);
        return block;
    }

    void Place(CLevelObj* object, const char* name, const CVec3& at, CLevelObj* group) {
        object->SetName(name);
        object->SetPosition(at, 0);
        // ASSERT_TRUE in a void helper returns only from Place. The calling test keeps running
        // after a failed insert.
        ASSERT_TRUE(doc->InsertObject(object, group));
        // The static_cast assumes the parent is a group. In this fixture the parent is always the
        // root or G.
        object->Update(static_cast<CGroupObj*>(group)->worldMatrix, -1);
    }

    static std::string Describe(const CLevelObj* object) {
        std::string text = object->name;
        if (const auto* group = dynamic_cast<const CGroupObj*>(object)) {
            // The root's name is dropped, and its children are joined without parentheses. The
            // fixture's level therefore reads "A B G(C) L", where G contributes "G(C)".
            if (object->type == OBJ_ROOT) text.clear();
            std::string inner;
            for (const CLevelObj* child : group->children)
                inner += (inner.empty() ? "" : " ") + Describe(child);
            text = object->type == OBJ_ROOT ? inner : text + "(" + inner + ")";
        }
        return text;
    }
    std::string Tree() const { return root ? Describe(root) : std::string(); }

    // The index is not range-checked, so it must lie between 0 and kCommandCount - 1. A record
    // without a query counts as disabled.
    int Query(int index) {
        EditorCommand* record = CommandTable[size_t(index)];
        return record->query ? record->query(record) : 0;
    }

public:
    CZIVDoc* doc = nullptr;
    CGroupObj* root = nullptr;
    CLevelObj* a = nullptr;
    CLevelObj* b = nullptr;
    CLevelObj* g = nullptr;
    CLevelObj* c = nullptr;
    CLevelObj* l = nullptr;
};

}  // namespace catalogue_test
