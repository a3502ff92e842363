#include "editor/ui/dialogs/texture_bookmarks_wnd.h"

#include <QResizeEvent>

#include "editor/document/textures/texture_set.h"
#include "editor/ui/pages/preview_wnd.h"

CTextureBookmarksWnd::CTextureBookmarksWnd(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {}

plat::DialogTemplate CTextureBookmarksWnd::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kTextureBookmarksDialogId;
    t.caption = "Texture Bookmarks";
    t.cx = 420;
    t.cy = 60;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.controls = {
        {kStaticClass, kTextureBookmarksPreview, "", 4, 4, 412, 52, WS_CHILD | WS_DISABLED},
    };
    return t;
}

bool CTextureBookmarksWnd::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    QWidget* placeholder = GetDlgItem(kTextureBookmarksPreview);
    const QRect rect = placeholder ? placeholder->geometry() : QRect(4, 4, 200, 60);
    delete placeholder;
    preview_ = new CPreviewWnd();
    preview_->Create(this, rect, kTextureBookmarksPreview,
                     plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL);
    if (set_) preview_->SetSource(set_->GetName());
    return true;
}

void CTextureBookmarksWnd::SetTextureList(CBrowserTextureSet* set) {
    set_ = set;
    if (!preview_) return;
    if (set)
        preview_->SetSource(set->GetName());
    else
        preview_->ClearSource();
}

// Too small a window keeps the preview as it is; otherwise the preview fills
// the window with its left and top margins on all sides.
void CTextureBookmarksWnd::resizeEvent(QResizeEvent* event) {
    plat::DialogBase::resizeEvent(event);
    const QSize size = event->size();
    if (!preview_ || size.width() <= 15 || size.height() <= 15) return;
    const QPoint margin = preview_->pos();
    preview_->setGeometry(margin.x(), margin.y(), size.width() - 2 * margin.x(),
                          size.height() - 2 * margin.y());
}

void CTextureBookmarksWnd::showEvent(QShowEvent* event) {
    plat::DialogBase::showEvent(event);
    visible_ = true;
    if (!preview_) return;
    // A close unhooked the preview: it shows the set again.
    if (set_ && preview_->Source().empty()) preview_->SetSource(set_->GetName());
    preview_->UpdateDib(false);
    preview_->RedrawImage();
}

void CTextureBookmarksWnd::hideEvent(QHideEvent* event) {
    plat::DialogBase::hideEvent(event);
    visible_ = false;
}

// The close box and Escape hide the window and unhook the preview.
void CTextureBookmarksWnd::OnCancel() {
    visible_ = false;
    if (preview_) preview_->ClearSource();
    hide();
}
