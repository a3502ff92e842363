/*
 * Shows a named texture set as a grid of thumbnails and tracks the pointer over it. The set is
 * looked up by name from the document on every use. The window hooks the set's redraw callback and
 * draw target to itself, takes them back in RenderImage when another window holds them, and
 * releases them in ClearSource only while it still owns them. Hit tests go through the set and
 * succeed only while the set's target is this window's image. hover_ follows the thumbnail under
 * the pointer.
 */
#include "editor/ui/pages/preview_wnd.h"

#include <algorithm>

#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/ziv_doc.h"

CPreviewWnd::CPreviewWnd(QWidget* parent) : CBitmapViewerCtrl(parent) {}

CPreviewWnd::~CPreviewWnd() {
    ClearSource();
}

CBrowserTextureSet* CPreviewWnd::Set() const {
    CZIVDoc* doc = ZivDocument();
    // An empty name never reaches FindWad.
    return doc && !source_.empty() ? doc->FindWad(source_.c_str()) : nullptr;
}

void CPreviewWnd::SetRedrawn(void* user, int, int) {
    // user is the window that was passed to SetCallback. The code and value are ignored.
    static_cast<CPreviewWnd*>(user)->RedrawImage();
}

void CPreviewWnd::SetSource(const char* name) {
    // The previous set is unhooked first, so the window never stays the callback of a set it no
    // longer shows. A null name leaves the window with no set.
    ClearSource();
    source_ = name ? name : "";
    if (CBrowserTextureSet* set = Set()) set->SetCallback(this, &CPreviewWnd::SetRedrawn);
}

void CPreviewWnd::ClearSource() {
    CBrowserTextureSet* set = Set();
    // Only our own hook is taken off: another window may show the set now.
    if (set && set->user == this) {
        set->SetCallback(nullptr, nullptr);
        set->SetTarget(nullptr);
    }
    // hover_ is cleared even when the hook belonged to another window, since it pointed into the
    // old set.
    hover_ = nullptr;
    source_.clear();
}

void CPreviewWnd::RenderImage(ViewerImage& image) {
    // The image size less two is the inner bound HandleMouseMove tests against. For a
    // 200-pixel-wide image, x must lie in 2..197 to count as inside.
    usableWidth_ = image.width - 2;
    usableHeight_ = image.height - 2;
    CBrowserTextureSet* set = Set();
    if (!set) {
        if (image.pixels && image.rowBytes > 0 && image.height > 0)
            std::fill(image.pixels, image.pixels + size_t(image.rowBytes) * size_t(image.height), 0);
        return;
    }
    // Each window draws its set into its own picture, even when another
    // window showed the set last.
    if (set->user != this) set->SetCallback(this, &CPreviewWnd::SetRedrawn);
    set->SetTarget(&image);
}

CTexture* CPreviewWnd::HitTest(int x, int y) {
    CBrowserTextureSet* set = Set();
    // When another window's image is the set's target, the set's layout belongs there, so nothing
    // is hit here.
    if (!set || set->target != &Image()) return nullptr;
    return set->HitTest(x, y);
}

void CPreviewWnd::HandleMouseMove(int x, int y) {
    const bool inside = x > 1 && x < usableWidth_ && y > 1 && y < usableHeight_;
    if (!inside) {
        tracking_ = false;
        return;
    }
    tracking_ = true;
    // A texture removed from the set since it was pointed at is not looked at.
    if (hover_) {
        CBrowserTextureSet* set = Set();
        if (!set || std::find(set->textures.begin(), set->textures.end(), hover_) == set->textures.end())
            hover_ = nullptr;
    }
    CTexture* texture = hover_;
    // The hover texture's rect is tried first, with right and bottom exclusive, so moving within
    // one thumbnail skips the set's hit test.
    if (!texture || x < texture->rect[0] || x >= texture->rect[2] || y < texture->rect[1] ||
        y >= texture->rect[3])
        texture = HitTest(x, y);
    // When the thumbnail under the pointer is unchanged, the shown name is not touched.
    if (texture == hover_) return;
    hover_ = texture;
    if (texture)
        ShowHoverTexture(texture);
    else
        ShowCurrentTextureName();
}

// The pointer leaving for another window ends the tracking, as the released
// mouse capture did.
void CPreviewWnd::leaveEvent(QEvent* event) {
    CBitmapViewerCtrl::leaveEvent(event);
    tracking_ = false;
}

void CPreviewWnd::HandleLButtonDown(int x, int y) {
    // (-1, -1) is outside, so every press stops tracking before it acts.
    HandleMouseMove(-1, -1);
    if (CTexture* texture = HitTest(x, y)) SelectTexture(texture);
}

void CPreviewWnd::HandleLButtonDblClk(int x, int y) {
    HandleMouseMove(-1, -1);
    if (CTexture* texture = HitTest(x, y)) ApplyTexture(texture);
}

void CPreviewWnd::HandleRButtonDown(int x, int y) {
    HandleMouseMove(-1, -1);
    const QPoint screen = mapToGlobal(QPoint(x, y));
    ShowTextureMenu(screen.x(), screen.y(), Set(), HitTest(x, y));
}
