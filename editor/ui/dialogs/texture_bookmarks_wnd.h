#pragma once
// Dialog 177, Texture Bookmarks: a modeless window over the main frame that
// shows the bookmark set as a thumbnail grid. Closing it only hides it; it
// lives as long as the document and shows the set again when shown again.
#include "platform/ui/dialog_base.h"

class CBrowserTextureSet;
class CPreviewWnd;

inline constexpr int kTextureBookmarksDialogId = 177;
inline constexpr int kTextureBookmarksPreview = 1417;

class CTextureBookmarksWnd : public plat::DialogBase {
public:
    explicit CTextureBookmarksWnd(QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    // The set shown (null: nothing).
    void SetTextureList(CBrowserTextureSet* set);
    bool IsShown() const { return visible_; }
    CPreviewWnd* Preview() const { return preview_; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CPreviewWnd* preview_ = nullptr;
    CBrowserTextureSet* set_ = nullptr;
    bool visible_ = false;
};
