// The Texture commands and the texture browser's menu: their enable rules
// over what the browser shows; the operations are the texture menu's
// (editor/document/textures/texture_menu.h).

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"

namespace {

// What the browser shows (ClickedSetKind).
enum BrowserSet { kNoSet = 0, kDefaultSet = 1, kBookmarkSet = 2, kOtherSet = 3 };

// The value is one of the BrowserSet codes above.
int SetKind() {
    return ClickedSetKind();
}

bool HasBrowserTexture() {
    return HasHoverTexture() != 0;
}

bool HasCurrent() {
    return ::HasCurrentTexture() != 0;
}

bool SetHasTextures() {
    return ClickedSetHasTextures() != 0;
}

// A set other than the default set; the bookmark set only with a current
// texture to add.
bool CanAddTexture() {
    // Kind 2 allows adding only while there is a current texture, kind 3 always; kinds 0 and 1
    // never.
    const int kind = SetKind();
    if (kind == kBookmarkSet) return HasCurrent();
    return kind == kOtherSet;
}

bool CanRemoveTexture() {
    // As it builds on CanAddTexture, removing is never enabled in the default set.
    return CanAddTexture() && SetHasTextures() && HasBrowserTexture();
}

bool HasTexturedSet() {
    // Unlike adding, any set kind except 0 qualifies, the default set included.
    return SetKind() != kNoSet && SetHasTextures() && HasBrowserTexture();
}

void Run(void (*operation)()) {
    // Each operation runs only while a document exists, which the query functions also require
    // before enabling.
    if (theDocument) operation();
}

}  // namespace

void ExecApplyTexture(EditorCommand*, int, int) {
    Run(&ApplyTextureCommand);
}

int QueryApplyTexture(EditorCommand* command) {
    CLevelObj* current = gLevelState.currentObject;
    // A texture is needed from the browser or as the current one, and a target: a current object
    // that can edit face textures, or a multiple selection with at least one member.
    const bool texture = HasBrowserTexture() || HasCurrentTexture();
    const bool target = (current && current->CanEdit(kEditFaceTextures)) ||
                        (gLevelState.multipleSelection && !gSelection.members.empty());
    return SetCommandEnabled(command, theDocument && texture && target);
}

void ExecLockTexture(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* root = gLevelState.root;
    if (!doc || !root) return;
    // Toggles the root's lock between 0 and 1, then refreshes the properties window so it shows
    // the new state.
    root->SetTextureLock(root->GetTextureLock() ? 0 : 1);
    doc->RefreshPropertiesWindow();
}

int QueryLockTexture(EditorCommand* command) {
    CLevelObj* root = gLevelState.root;
    // The check mark is set before QueryDocument decides whether the command is enabled.
    command->checked = theDocument && root && root->GetTextureLock() ? 1 : 0;
    return QueryDocument(command);
}

void ExecTextureBookmarks(EditorCommand*, int, int) {
    if (CZIVDoc* doc = CommandDocument()) doc->ShowTextureBookmarks();
}

void ExecTextureManager(EditorCommand*, int, int) {
    if (CZIVDoc* doc = CommandDocument()) doc->ShowWadManager();
}

void ExecAddTexture(EditorCommand*, int, int) {
    Run(&AddTexturesCommand);
}

int QueryAddTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanAddTexture());
}

void ExecRemoveTexture(EditorCommand*, int, int) {
    Run(&RemoveTextureCommand);
}

int QueryRemoveTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanRemoveTexture());
}

void ExecRenameTexture(EditorCommand*, int, int) {
    Run(&RenameTextureCommand);
}

int QueryRenameTexture(EditorCommand* command) {
    // CanRemoveTexture allows only kinds 2 and 3; excluding the bookmark set leaves renaming to
    // kind 3 sets.
    return SetCommandEnabled(command, theDocument && CanRemoveTexture() && SetKind() != kBookmarkSet);
}

void ExecExtractTexture(EditorCommand*, int, int) {
    Run(&ExtractTextureCommand);
}

int QueryExtractTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && HasTexturedSet());
}

void ExecTextureSetting(EditorCommand*, int, int) {
    Run(&TextureSettingsCommand);
}

int QueryBrowserTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && HasBrowserTexture());
}

void ExecAddToBookmarks(EditorCommand*, int, int) {
    Run(&AddToBookmarksCommand);
}

int QueryAddToBookmarks(EditorCommand* command) {
    // Adding to bookmarks needs a textured set of kind 1 or 3.
    return SetCommandEnabled(command, theDocument && HasTexturedSet() && SetKind() != kBookmarkSet);
}

void ExecSaveWad(EditorCommand*, int, int) {
    Run(&SaveWadCommand);
}

int QueryBrowserSet(EditorCommand* command) {
    // Enabled whenever the browser shows any set, textured or not.
    return SetCommandEnabled(command, theDocument && SetKind() != kNoSet);
}
