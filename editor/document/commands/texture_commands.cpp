// The Texture commands and the texture browser's menu: their enable rules
// over what the browser shows, and the browser's operations.

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"

namespace {

// What the browser shows (CommandServices.browserSetKind).
enum BrowserSet { kNoSet = 0, kDefaultSet = 1, kBookmarkSet = 2, kOtherSet = 3 };

int Ask(int (*question)()) {
    return question ? question() : 0;
}

int SetKind() {
    return Ask(CommandServices.browserSetKind);
}

bool HasBrowserTexture() {
    return Ask(CommandServices.hasBrowserTexture) != 0;
}

bool HasCurrentTexture() {
    return Ask(CommandServices.hasCurrentTexture) != 0;
}

bool SetHasTextures() {
    return Ask(CommandServices.browserSetHasTextures) != 0;
}

// A set other than the default set; the bookmark set only with a current
// texture to add.
bool CanAddTexture() {
    const int kind = SetKind();
    if (kind == kBookmarkSet) return HasCurrentTexture();
    return kind == kOtherSet;
}

bool CanRemoveTexture() {
    return CanAddTexture() && SetHasTextures() && HasBrowserTexture();
}

bool HasTexturedSet() {
    return SetKind() != kNoSet && SetHasTextures() && HasBrowserTexture();
}

void Run(void (*operation)()) {
    if (theDocument && operation) operation();
}

}  // namespace

void ExecApplyTexture(EditorCommand*, int, int) {
    Run(CommandServices.applyTexture);
}

int QueryApplyTexture(EditorCommand* command) {
    CLevelObj* current = gLevelState.currentObject;
    const bool texture = HasBrowserTexture() || HasCurrentTexture();
    const bool target = (current && current->CanEdit(kEditFaceTextures)) ||
                        (gLevelState.multipleSelection && !gSelection.members.empty());
    return SetCommandEnabled(command, theDocument && texture && target);
}

void ExecLockTexture(EditorCommand*, int, int) {
    CZIVDoc* doc = CommandDocument();
    CLevelObj* root = gLevelState.root;
    if (!doc || !root) return;
    root->SetTextureLock(root->GetTextureLock() ? 0 : 1);
    doc->RefreshPropertiesWindow();
}

int QueryLockTexture(EditorCommand* command) {
    CLevelObj* root = gLevelState.root;
    command->checked = theDocument && root && root->GetTextureLock() ? 1 : 0;
    return QueryDocument(command);
}

void ExecTextureBookmarks(EditorCommand*, int, int) {
    Run(CommandServices.showBookmarksWindow);
}

void ExecTextureManager(EditorCommand*, int, int) {
    Run(CommandServices.wadManagerDialog);
}

void ExecAddTexture(EditorCommand*, int, int) {
    Run(CommandServices.addTextures);
}

int QueryAddTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanAddTexture());
}

void ExecRemoveTexture(EditorCommand*, int, int) {
    Run(CommandServices.removeTexture);
}

int QueryRemoveTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanRemoveTexture());
}

void ExecRenameTexture(EditorCommand*, int, int) {
    Run(CommandServices.renameTexture);
}

int QueryRenameTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && CanRemoveTexture() && SetKind() != kBookmarkSet);
}

void ExecExtractTexture(EditorCommand*, int, int) {
    Run(CommandServices.extractTexture);
}

int QueryExtractTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && HasTexturedSet());
}

void ExecTextureSetting(EditorCommand*, int, int) {
    Run(CommandServices.textureSettingDialog);
}

int QueryBrowserTexture(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && HasBrowserTexture());
}

void ExecAddToBookmarks(EditorCommand*, int, int) {
    Run(CommandServices.addToBookmarks);
}

int QueryAddToBookmarks(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && HasTexturedSet() && SetKind() != kBookmarkSet);
}

void ExecSaveWad(EditorCommand*, int, int) {
    Run(CommandServices.saveWad);
}

int QueryBrowserSet(EditorCommand* command) {
    return SetCommandEnabled(command, theDocument && SetKind() != kNoSet);
}
