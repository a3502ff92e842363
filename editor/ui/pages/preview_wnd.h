#pragma once
// A texture archive shown as a grid of thumbnails (the Textures page's
// archive panels, the Texture Bookmarks window). The window knows its set by
// name and asks the document for it each time, so that a set replaced or
// removed behind its back is never used. Pointing at a thumbnail shows its
// name in the Texture cell; a click makes it the current texture, a double
// click applies it, a right click opens the texture context menu.
#include <string>

#include "editor/ui/controls/bitmap_viewer.h"

class CBrowserTextureSet;
class CTexture;

class CPreviewWnd : public CBitmapViewerCtrl {
public:
    explicit CPreviewWnd(QWidget* parent = nullptr);
    ~CPreviewWnd() override;

    // Keeps the name and hooks the named set's redraw callback to this
    // window; ClearSource unhooks.
    void SetSource(const char* name);
    void ClearSource();
    const std::string& Source() const { return source_; }
    // The set of the name in the open document, or null.
    CBrowserTextureSet* Set() const;

    CTexture* HoverTexture() const { return hover_; }
    bool IsTracking() const { return tracking_; }

    void RenderImage(ViewerImage& image) override;
    void HandleMouseMove(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonDblClk(int x, int y) override;
    void HandleRButtonDown(int x, int y) override;

protected:
    void leaveEvent(QEvent* event) override;

private:
    static void SetRedrawn(void* user, int code, int value);
    CTexture* HitTest(int x, int y);

    std::string source_;
    CTexture* hover_ = nullptr;
    int usableWidth_ = 0;
    int usableHeight_ = 0;
    bool tracking_ = false;
};
