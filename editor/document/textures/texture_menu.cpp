/*
 * Runs the texture browser's context menu and its commands. ShowTextureMenu records the clicked
 * set in gTextureSelection, tracks the menu through TextureUiHooks while browser animation is
 * paused and passes the chosen id to RunTextureCommand. The commands read the hover texture, the
 * current texture and the clicked set from gTextureSelection; the default set refuses additions,
 * removals and renames, and in the bookmark set adding and removing edit bookmarks instead of
 * files. The query functions at the end report the clicked set's kind and what is selected.
 */
#include "editor/document/textures/texture_menu.h"

#include <strings.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/resources/file_dialogs.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/texture_files.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/textures/texture_set_edits.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/services/level_file_services.h"
#include "level/services/settings_records.h"

namespace {

constexpr int kPictureFileKind = 4;
constexpr int kWadFileKind = 11;

CTextureSet* ClickedSet() {
    return gTextureSelection.clickedSet;
}

bool IsDefaultSet(const CZIVDoc& doc, const CTextureSet* set) {
    return set && set == doc.defaultSet.get();
}

bool IsBookmarkSet(const CZIVDoc& doc, const CTextureSet* set) {
    return set && set == doc.bookmarkSet.get();
}

// Storing the record changes the material table: it has no entry yet, or
// the entry's values differ. Values are compared as stored bits, so that a
// NaN read from a side file does not count as a change.
bool ChangesMaterials(CZIVDoc& doc, const CMaterialEntry& record) {
    // A key with no stored entry always counts as a change.
    const CMaterialEntry* stored = doc.FindMaterial(record.key);
    if (!stored) return true;
    const CTextureApply& a = stored->apply;
    const CTextureApply& b = record.apply;
    // Comparing bits also makes +0 and -0 differ, while equal NaN bits compare equal.
    const auto same = [](float x, float y) {
        return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
    };
    return std::strcmp(a.name, b.name) != 0 || !same(a.xOffset, b.xOffset) || !same(a.yOffset, b.yOffset) ||
           !same(a.xScale, b.xScale) || !same(a.yScale, b.yScale) || !same(a.angle, b.angle) ||
           !same(a.ambient, b.ambient) || !same(a.albedo, b.albedo) || a.flags != b.flags;
}

bool InSet(const CTextureSet* set, const CTexture* texture) {
    return set && texture && set->IndexOf(texture, 0) >= 0;
}

std::string RemoveQuestion(const char* item, const char* from) {
    std::string text = FormatMessageText(LoadResString(kStrRemoveTextureQuery), item);
    // Only the first "%2" is replaced; a null set name leaves it empty.
    if (const size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, from ? from : "");
    return text;
}

void RedrawBrowserAfter(bool changed) {
    if (!changed) return;
    if (CZIVDoc* doc = ZivDocument()) doc->RefreshTextureBrowser();
}

}  // namespace

unsigned ShowTextureMenu(int x, int y, CTextureSet* set, CTexture* texture) {
    unsigned id = 0;
    {
        // The pause ends with this scope, before the chosen command runs.
        BrowserAnimationPause pause;
        ShowHoverTexture(texture);
        gTextureSelection.clickedSet = set;
        // Without a tracking hook the id stays 0 and no command runs.
        if (TextureUiHooks.trackTextureMenu) id = unsigned(TextureUiHooks.trackTextureMenu(x, y + 1));
    }
    if (id) RunTextureCommand(id);
    return id;
}

bool RunTextureCommand(unsigned id) {
    CZIVDoc* doc = ZivDocument();
    // Unknown ids return false without side effects.
    switch (id) {
        case kCmdApplyTexture:
            ApplyTextureCommand();
            break;
        case kCmdTextureSettings:
            TextureSettingsCommand();
            break;
        case kCmdAddTexture:
            AddTexturesCommand();
            break;
        case kCmdRemoveTexture:
            RemoveTextureCommand();
            break;
        case kCmdRenameTexture:
            RenameTextureCommand();
            break;
        case kCmdExtractTexture:
            ExtractTextureCommand();
            break;
        case kCmdAddToBookmarks:
            AddToBookmarksCommand();
            break;
        case kCmdSaveWad:
            SaveWadCommand();
            break;
        case kCmdTextureBookmarks:
            if (doc) doc->ShowTextureBookmarks();
            break;
        case kCmdTextureManager:
            if (doc) doc->ShowWadManager();
            break;
        case kCmdBrowser64:
            // The browser is redrawn only when the setting reports a change.
            RedrawBrowserAfter(SetBrowserPreviewSize(64));
            break;
        case kCmdBrowser32:
            RedrawBrowserAfter(SetBrowserPreviewSize(32));
            break;
        case kCmdBrowserActualSize:
            RedrawBrowserAfter(SetBrowserActualSize());
            break;
        case kCmdBrowserTextureName:
            RedrawBrowserAfter(ToggleBrowserTextureName());
            break;
        case kCmdBrowserTextureNameOnly:
            RedrawBrowserAfter(ToggleBrowserTextureNameOnly());
            break;
        default:
            return false;
    }
    return true;
}

void ApplyTextureCommand() {
    // The hover texture takes precedence over the current one.
    CTexture* texture = gTextureSelection.hover ? gTextureSelection.hover : gTextureSelection.current;
    if (texture) ApplyTexture(texture);
    ClearClickedSet();
}

void TextureSettingsCommand() {
    CZIVDoc* doc = ZivDocument();
    CTexture* texture = gTextureSelection.hover;
    if (!doc || !texture) return;
    CMaterialEntry record = BuildMaterialRecord(*texture);
    if (TextureUiHooks.textureSettingDialog && TextureUiHooks.textureSettingDialog(record)) {
        // OK on a record left as it was is no change of the level.
        const bool changed = ChangesMaterials(*doc, record);
        doc->SetMaterial(record);
        if (changed) doc->SetModifiedFlag(1);
    }
}

void AddTexturesCommand() {
    CZIVDoc* doc = ZivDocument();
    CTextureSet* set = ClickedSet();
    if (doc && set && !IsDefaultSet(*doc, set)) {
        // In the bookmark set, add bookmarks the current texture instead of opening files.
        if (IsBookmarkSet(*doc, set)) {
            if (gTextureSelection.current) doc->AddBookmark(gTextureSelection.current);
        } else {
            std::vector<std::string> paths;
            {
                BrowserAnimationPause pause;
                FileOpenDialog(kPictureFileKind, GetWadFolder(), &paths);
            }
            // Paths are added last to first; each failure shows its own message and does not stop
            // the rest.
            for (auto it = paths.rbegin(); it != paths.rend(); ++it) AddTextureFromFile(it->c_str(), set);
            // The browser is refreshed once whenever any path was chosen, even if every import
            // failed.
            if (!paths.empty()) {
                doc->RefreshTextureBrowser();
                doc->NotifyObjects(1, 1);
            }
        }
    }
    ClearClickedSet();
}

void RemoveTextureCommand() {
    CZIVDoc* doc = ZivDocument();
    CTextureSet* set = ClickedSet();
    CTexture* texture = gTextureSelection.hover;
    if (doc && set && texture && !IsDefaultSet(*doc, set)) {
        if (IsBookmarkSet(*doc, set)) {
            // Bookmarks are removed without confirmation, and the hover pointer is cleared after a
            // removal.
            if (RemoveTextureFromSet(texture, set, nullptr)) {
                gTextureSelection.hover = nullptr;
                if (TextureUiHooks.isBookmarksWindowVisible && TextureUiHooks.isBookmarksWindowVisible() &&
                    TextureUiHooks.redrawBookmarksWindow)
                    TextureUiHooks.redrawBookmarksWindow();
            }
        } else if (InSet(set, texture)) {
            int answer = 0;
            {
                BrowserAnimationPause pause;
                answer = ButtonMessageBox(RemoveQuestion(texture->GetName(), set->GetName()).c_str(), kStrOk,
                                          kStrCancel, 0);
            }
            // The button result is compared with the string id of the OK button.
            if (answer == kStrOk && RemoveTextureFromSet(texture, set, nullptr)) {
                doc->RefreshTextureBrowser();
                doc->NotifyObjects(1, 1);
            }
        }
    }
    ClearClickedSet();
}

void RenameTextureCommand() {
    CZIVDoc* doc = ZivDocument();
    CTextureSet* set = ClickedSet();
    CTexture* texture = gTextureSelection.hover;
    if (doc && texture && InSet(set, texture) && !IsDefaultSet(*doc, set) && !IsBookmarkSet(*doc, set)) {
        std::string name = texture->GetName();
        int ok = 0;
        {
            BrowserAnimationPause pause;
            ok = TextureUiHooks.enterName ? TextureUiHooks.enterName(name) : 0;
        }
        // A name that differs only in case is not a rename.
        if (ok && !name.empty() && strcasecmp(name.c_str(), texture->GetName()) != 0 &&
            RenameTexture(texture, set, name.c_str())) {
            // Only browser sets are redrawn here; objects are notified for every rename.
            if (auto* browser = dynamic_cast<CBrowserTextureSet*>(set)) browser->Redraw();
            doc->NotifyObjects(1, 1);
        }
    }
    ClearClickedSet();
}

void ExtractTextureCommand() {
    CTexture* texture = gTextureSelection.hover;
    if (!ZivDocument() || !texture) return;
    const std::string path = FileSaveDialog(kPictureFileKind, texture->GetName(), GetWadFolder());
    // Whether mip levels are written follows the session setting.
    if (!path.empty()) ExtractTexture(texture, path.c_str(), gSettings.session.extractMipLevels);
}

void AddToBookmarksCommand() {
    CZIVDoc* doc = ZivDocument();
    CTexture* texture = gTextureSelection.hover ? gTextureSelection.hover : gTextureSelection.current;
    if (doc && texture) doc->AddBookmark(texture);
}

void SaveWadCommand() {
    CZIVDoc* doc = ZivDocument();
    CTextureSet* set = ClickedSet();
    // Any clicked set can be saved, the default and bookmark sets included, and the clicked set is
    // not cleared.
    if (!doc || !set) return;
    const std::string path = FileSaveDialog(kWadFileKind, set->GetName(), GetWadFolder());
    if (!path.empty() && !doc->SaveWad(set, path.c_str())) MessageBoxId(kStrCantWrite, path.c_str());
}

// 0 for no document or set, 1 for the default set, 2 for the bookmark set, 3 for any other.
int ClickedSetKind() {
    CZIVDoc* doc = ZivDocument();
    CTextureSet* set = ClickedSet();
    if (!doc || !set) return 0;
    if (IsDefaultSet(*doc, set)) return 1;
    if (IsBookmarkSet(*doc, set)) return 2;
    return 3;
}

int ClickedSetHasTextures() {
    return ClickedSet() && ClickedSet()->GetCount() > 0 ? 1 : 0;
}

int HasHoverTexture() {
    return gTextureSelection.hover ? 1 : 0;
}

int HasCurrentTexture() {
    return gTextureSelection.current ? 1 : 0;
}
