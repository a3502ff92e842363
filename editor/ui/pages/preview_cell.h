#pragma once
// Dialog 209: one texture thumbnail with its name below it, in the Object and
// Texture panels of the Textures page. The cell shows the texture a variable
// of the texture selection holds (the current, hover or object texture). The
// viewer's mouse presses reach the cell as posted messages; the Object cell
// picks up the current object's material on a left press, the Texture cell
// applies its texture on a double click and opens the texture menu on a
// right press.
#include "editor/ui/controls/bitmap_viewer.h"
#include "platform/ui/dialog_base.h"

class CTexture;
class CTextureSet;

inline constexpr int kPreviewCellDialogId = 209;
inline constexpr int kPreviewCellCaption = 1330;
inline constexpr int kPreviewCellText = 1329;
// The viewer's presses: the screen point packed x high, y low.
inline constexpr unsigned kCellLeftPress = 0xF001;
inline constexpr unsigned kCellDoubleClick = 0xF002;
inline constexpr unsigned kCellRightPress = 0xF003;

class CPreviewCell;

// The cell's thumbnail.
class CCellViewer : public CBitmapViewerCtrl {
public:
    explicit CCellViewer(CPreviewCell& cell);

    void RenderImage(ViewerImage& image) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonDblClk(int x, int y) override;
    void HandleRButtonDown(int x, int y) override;

private:
    void PostToCell(unsigned message, int x, int y);
    CPreviewCell& cell_;
};

class CPreviewCell : public plat::DialogBase {
public:
    explicit CPreviewCell(QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    // The variable the cell shows (null: nothing) and the set handed to the
    // context menu.
    void SetItem(CTexture* const* variable, CTextureSet* set);
    // The caption and thumbnail again from the variable.
    void Refresh();
    CTexture* Texture() const { return variable_ ? *variable_ : nullptr; }
    CTextureSet* ItemSet() const { return set_; }
    CCellViewer* Viewer() const { return viewer_; }
    // The animation step: repaints when the texture stepped.
    void TimerStep(int tick);

protected:
    bool OnInitDialog() override;
    void OnMessage(const plat::Message& message) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void OnLeftPress(int, int) {}
    virtual void OnDoubleClick(int, int) {}
    virtual void OnRightPress(int, int) {}

private:
    void PlaceChildren();

    CTexture* const* variable_ = nullptr;
    CTextureSet* set_ = nullptr;
    CCellViewer* viewer_ = nullptr;
};

// Picks up the material of the current object's face that shows the texture.
class CObjectCell : public CPreviewCell {
public:
    using CPreviewCell::CPreviewCell;

protected:
    void OnLeftPress(int x, int y) override;
};

class CTextureCell : public CPreviewCell {
public:
    using CPreviewCell::CPreviewCell;

protected:
    void OnDoubleClick(int x, int y) override;
    void OnRightPress(int x, int y) override;
};

// The Object cell's action: with a shown texture it becomes the current one,
// and when the current object's face texture has its name the face's mapping
// and shading are stored as the name's material.
void PickUpMaterial(CTexture* texture);
