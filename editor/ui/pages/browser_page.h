#pragma once
// The project bar's "Textures" page (dialog 208): a stack of collapsible
// panels, first "Object" and "Texture" with one thumbnail cell each, then the
// default archive's panel and one panel per archive of the document's WAD
// list, each a grid of thumbnails. Animated textures play in the listed
// archives' expanded panels and in the cells on timer 2000 every 80 ms,
// while the page is shown and no modal texture dialog or menu pauses it.
//
// InstallTextureBrowser gives the document the page through TextureUiHooks.
#include "editor/ui/controls/panel_stack_dlg.h"

class CBrowserTextureSet;
class CObjectCell;
class CPreviewCell;
class CPreviewWnd;
class CProjectBar;
class CPullDownPanel;
class CTexture;
class CTextureCell;

inline constexpr int kBrowserPageDialogId = 208;
inline constexpr int kBrowserTimerId = 2000;
inline constexpr int kBrowserTimerInterval = 80;
inline constexpr int kBrowserPanelHeight = 105;

class CBrowserPage : public CPanelStackDlg {
public:
    explicit CBrowserPage(QWidget* parent = nullptr);
    ~CBrowserPage() override;

    static plat::DialogTemplate MakeTemplate();

    // A panel titled with the set's name holding a preview of the set.
    void AddWadPanel(CBrowserTextureSet* set);
    // A panel for every archive of the document's WAD list, in order.
    void AddWadPanels();
    // Every panel but the two cells' goes.
    void RemoveWadPanels();
    // Every panel goes.
    void RemoveAllPanels();
    // Panels of archives no longer listed go; listed archives without a
    // panel get one at the end.
    void SyncWadPanels();
    // Every preview makes its picture again and repaints.
    void RedrawPreviews();
    // 0 when the panel does not exist.
    int GetPanelState(int index, int& expanded, int& height1, int& height2) const;
    void EnableAnimation(bool on);
    bool IsAnimating() const { return timer_ != 0; }
    // The window whose visibility the animation asks about.
    void SetFrameWindow(QWidget* frame) { frame_ = frame; }

    // The timer's work (also reached by tests with a tick of their own).
    void OnAnimationTimer();

    CObjectCell* ObjectCell() const { return objectCell_; }
    CTextureCell* TextureCell() const { return textureCell_; }
    // The preview window of a panel, or null.
    CPreviewWnd* PanelPreview(int index) const;
    int FirstListedPanel() const { return firstListed_; }
    int ListedPanelCount() const { return listedCount_; }
    // What the Texture cell shows.
    CTexture* shownTexture = nullptr;

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CPullDownPanel* AddCellPanel(const char* title);
    void FinishCellPanel(CPullDownPanel* panel, CPreviewCell* cell, int index);
    void RemovePanelAt(int index);

    CObjectCell* objectCell_ = nullptr;
    CTextureCell* textureCell_ = nullptr;
    int firstArchive_ = 2;
    int firstListed_ = 2;
    int listedCount_ = 0;
    QWidget* frame_ = nullptr;
    int timer_ = 0;
};

// The process-wide animation switch: PauseBrowserAnimation returns it and
// clears it, ResumeBrowserAnimation sets it.
int PauseBrowserAnimation();
void ResumeBrowserAnimation();
bool IsBrowserAnimationAllowed();
// Timer messages seen since start.
int BrowserTickCount();

// The page of the open document, or null.
CBrowserPage* GetBrowserPage();
void InstallTextureBrowser(CProjectBar* bar);
// Takes the page down and clears its hooks.
void RemoveTextureBrowser();
