/*
 * Builds the project bar's Textures page and the hooks through which the document creates, fills,
 * syncs and removes it. Panels 0 and 1 hold the Object and Texture cells; archive panels start at
 * firstArchive_, the default set's panel first when there is one, then the document's list from
 * firstListed_. One page exists at a time, held in gPage, while gAnimationAllowed, gInTimer and
 * gTick are shared by the whole process. The timer bumps the tick on every message and steps the
 * cells and the expanded listed panels only while animation is allowed.
 */
#include "editor/ui/pages/browser_page.h"

#include <strings.h>

#include <QPointer>

#include "editor/document/files/side_file_reader.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/pages/preview_cell.h"
#include "editor/ui/pages/preview_wnd.h"
#include "platform/ui/deferred_delete.h"
#include "platform/ui/window_timer.h"

namespace {

// Set while the page is shown and no modal texture step pauses it.
int gAnimationAllowed = 0;
// A modal loop inside a step could deliver the next timer message.
bool gInTimer = false;
// Counts every timer message, including those that skip their work.
int gTick = 0;

// QPointer goes null by itself when the bar or page is destroyed elsewhere, which every hook
// tests.
QPointer<CProjectBar> gBar;
QPointer<CBrowserPage> gPage;

}  // namespace

// Returns the switch's earlier value and clears it.
int PauseBrowserAnimation() {
    const int was = gAnimationAllowed;
    gAnimationAllowed = 0;
    return was;
}

void ResumeBrowserAnimation() {
    gAnimationAllowed = 1;
}

bool IsBrowserAnimationAllowed() {
    return gAnimationAllowed != 0;
}

int BrowserTickCount() {
    return gTick;
}

CBrowserPage::CBrowserPage(QWidget* parent) : CPanelStackDlg(MakeTemplate(), parent) {}

CBrowserPage::~CBrowserPage() {
    EnableAnimation(false);
    RemoveAllPanels();
}

plat::DialogTemplate CBrowserPage::MakeTemplate() {
    plat::DialogTemplate t;
    t.id = kBrowserPageDialogId;
    t.cx = 120;
    t.cy = 200;
    t.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::DS_SETFONT;
    return t;
}

// The panel is created with an empty rectangle; the stack gives it its place.
CPullDownPanel* CBrowserPage::AddCellPanel(const char* title) {
    CPullDownPanel* panel = CPullDownPanel::CreatePanel(QRect(), this);
    AddPanel(panel);
    panel->SetTitle(title);
    panel->SetExpandedHeight(kBrowserPanelHeight, true);
    return panel;
}

void CBrowserPage::FinishCellPanel(CPullDownPanel* panel, CPreviewCell* cell, int index) {
    cell->CreateChild(panel);
    panel->SetClient(cell);
    int expanded = 0;
    // Only the saved expanded state is used for the two cells, at layout indexes 0 and 1.
    if (GetSavedPanelLayout(index, &expanded, nullptr, nullptr)) panel->Expand(expanded != 0);
}

bool CBrowserPage::OnInitDialog() {
    CPanelStackDlg::OnInitDialog();
    CPullDownPanel* objectPanel = AddCellPanel("Object");
    objectCell_ = new CObjectCell();
    FinishCellPanel(objectPanel, objectCell_, 0);
    objectCell_->SetItem(&gTextureSelection.objectTexture, nullptr);
    CPullDownPanel* texturePanel = AddCellPanel("Texture");
    textureCell_ = new CTextureCell();
    FinishCellPanel(texturePanel, textureCell_, 1);
    textureCell_->SetItem(&shownTexture, nullptr);
    // The two cell panels take indexes 0 and 1, so archives start at 2.
    firstArchive_ = firstListed_ = 2;
    listedCount_ = 0;
    return true;
}

void CBrowserPage::AddWadPanel(CBrowserTextureSet* set) {
    if (!set) return;
    // The index the new panel will get, used to find its saved layout.
    const int index = PanelCount();
    CPullDownPanel* panel = CPullDownPanel::CreatePanel(QRect(), this);
    AddPanel(panel);
    panel->SetTitle(set->GetName());
    int expanded = 0, height1 = 0, height2 = 0;
    const bool saved = GetSavedPanelLayout(index, &expanded, &height1, &height2) != 0;
    // The saved expanded height is used when positive, otherwise 105.
    panel->SetExpandedHeight(saved && height2 > 0 ? height2 : kBrowserPanelHeight, false);
    auto* preview = new CPreviewWnd();
    preview->Create(panel, QRect(0, 0, 100, kBrowserPanelHeight), 0,
                    plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL);
    preview->SetSource(set->GetName());
    panel->SetClient(preview);
    if (saved) panel->Expand(expanded != 0);
    // Counts the default panel too; AddWadPanels resets the count and moves firstListed_ past that
    // panel.
    ++listedCount_;
}

void CBrowserPage::AddWadPanels() {
    listedCount_ = 0;
    firstListed_ = PanelCount();
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    for (int i = 0; i < int(doc->wads.size()); ++i) AddWadPanel(doc->GetWadTextures(i));
}

CPreviewWnd* CBrowserPage::PanelPreview(int index) const {
    CPullDownPanel* panel = GetPanel(index);
    return panel ? dynamic_cast<CPreviewWnd*>(panel->Client()) : nullptr;
}

// The preview is fetched before the panel leaves the stack, and its source is cleared before it
// and the panel are deleted.
void CBrowserPage::RemovePanelAt(int index) {
    CPullDownPanel* panel = GetPanel(index);
    if (!panel) return;
    CPreviewWnd* preview = PanelPreview(index);
    RemovePanel(panel);
    if (preview) preview->ClearSource();
    delete preview;
    delete panel;
}

void CBrowserPage::RemoveWadPanels() {
    while (PanelCount() > firstArchive_) RemovePanelAt(PanelCount() - 1);
    firstListed_ = firstArchive_;
    listedCount_ = 0;
}

void CBrowserPage::RemoveAllPanels() {
    RemoveWadPanels();
    while (PanelCount() > 0) RemovePanelAt(PanelCount() - 1);
    objectCell_ = nullptr;
    textureCell_ = nullptr;
}

void CBrowserPage::SyncWadPanels() {
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    // Walks backwards so each removal leaves lower indexes in place; the default set's panel
    // before firstListed_ is never checked.
    for (int i = PanelCount() - 1; i >= firstListed_; --i) {
        CPullDownPanel* panel = GetPanel(i);
        if (!doc->FindWad(panel->GetTitle().c_str())) RemovePanelAt(i);
    }
    for (int entry = 0; entry < int(doc->wads.size()); ++entry) {
        CBrowserTextureSet* set = doc->GetWadTextures(entry);
        if (!set) continue;
        bool shown = false;
        for (int i = firstListed_; i < PanelCount() && !shown; ++i)
            shown = strcasecmp(GetPanel(i)->GetTitle().c_str(), set->GetName()) == 0;
        if (!shown) AddWadPanel(set);
    }
    // Recounted from the panels rather than adjusted per add or removal.
    listedCount_ = PanelCount() - firstListed_;
}

void CBrowserPage::RedrawPreviews() {
    // Starts at firstArchive_, so the default set's preview is redrawn too.
    for (int i = firstArchive_; i < PanelCount(); ++i)
        if (CPreviewWnd* preview = PanelPreview(i)) {
            preview->UpdateDib(true);
            preview->RedrawImage();
        }
}

// Returns 1 with the fields filled, 0 when no panel has that index and the fields are untouched.
int CBrowserPage::GetPanelState(int index, int& expanded, int& height1, int& height2) const {
    CPullDownPanel* panel = GetPanel(index);
    if (!panel) return 0;
    expanded = panel->IsExpanded() ? 1 : 0;
    height1 = panel->height();
    height2 = panel->ExpandedHeight();
    return 1;
}

void CBrowserPage::EnableAnimation(bool on) {
    // timer_ records the running timer, so repeated calls neither start a second one nor kill an
    // absent one.
    if (on && !timer_) {
        plat::SetTimer(this, kBrowserTimerId, kBrowserTimerInterval, [this] { OnAnimationTimer(); });
        timer_ = kBrowserTimerId;
    } else if (!on && timer_) {
        plat::KillTimer(this, kBrowserTimerId);
        timer_ = 0;
    }
}

void CBrowserPage::OnAnimationTimer() {
    ++gTick;
    // gInTimer stops a nested timer message from stepping again while a step is still running.
    if (!gAnimationAllowed || gInTimer) return;
    // Without a frame window no visibility check is made.
    if (frame_ && !frame_->isVisible()) return;
    gInTimer = true;
    if (objectCell_) objectCell_->TimerStep(gTick);
    if (textureCell_) textureCell_->TimerStep(gTick);
    // Starts at firstListed_, so the default set's panel never animates; collapsed panels are
    // skipped.
    for (int i = firstListed_; i < PanelCount(); ++i) {
        CPullDownPanel* panel = GetPanel(i);
        CPreviewWnd* preview = PanelPreview(i);
        if (!panel->IsExpanded() || !preview) continue;
        if (CBrowserTextureSet* set = preview->Set()) set->Animate(gTick);
    }
    gInTimer = false;
}

void CBrowserPage::showEvent(QShowEvent* event) {
    CPanelStackDlg::showEvent(event);
    // Showing allows animation and hiding stops it, for every caller of the switch.
    gAnimationAllowed = 1;
}

void CBrowserPage::hideEvent(QHideEvent* event) {
    CPanelStackDlg::hideEvent(event);
    gAnimationAllowed = 0;
}

// --- The document's hooks.

namespace {

// Animation stops while the panels are rebuilt; the default set's panel comes first, then the
// listed archives, and the timer restarts only when animated textures are on in the settings.
void FillPage(CBrowserPage& page, int redraw) {
    CZIVDoc* doc = ZivDocument();
    page.EnableAnimation(false);
    page.RemoveWadPanels();
    if (doc && doc->defaultSet) page.AddWadPanel(doc->defaultSet.get());
    page.AddWadPanels();
    if (gSettings.general.animatedTextures) page.EnableAnimation(true);
    if (redraw) page.repaint();
}

// With no bar nothing is built; a page that fails to create is deleted and gPage stays null.
void CreateBrowser(int redraw) {
    if (!gPage) {
        if (!gBar) return;
        auto* page = new CBrowserPage();
        if (!page->CreateChild(gBar)) {
            delete page;
            return;
        }
        page->SetFrameWindow(gBar);
        gPage = page;
        FillPage(*page, redraw);
        gBar->AddPage(page, "Textures");
        return;
    }
    FillPage(*gPage, redraw);
}

void DestroyBrowser() {
    if (!gPage) return;
    if (gBar) gBar->RemovePage(gPage);
    // The panels let go of the level's texture sets now; the page itself
    // may be where a key that closes the level is being delivered.
    gPage->EnableAnimation(false);
    gPage->RemoveAllPanels();
    // Deletion is deferred, and gPage is cleared at once so no hook reaches the page meanwhile.
    plat::DeleteWindowLater(gPage.data());
    gPage = nullptr;
    gAnimationAllowed = 0;
}

void SyncPanels() {
    if (!gPage) return;
    gPage->SyncWadPanels();
    gPage->repaint();
}

void RedrawPanels() {
    if (gPage) gPage->RedrawPreviews();
}

void ShowInTextureCell(const CTexture* texture) {
    if (!gPage) return;
    // Stored without const because shownTexture is a plain pointer.
    gPage->shownTexture = const_cast<CTexture*>(texture);
    if (CTextureCell* cell = gPage->TextureCell()) cell->Refresh();
}

void RefreshObjectCell() {
    if (!gPage) return;
    if (CObjectCell* cell = gPage->ObjectCell()) cell->Refresh();
}

void ForgetCellTexture(const CTexture* texture) {
    if (!gPage) return;
    // A null texture clears whatever the cell shows; the object cell is refreshed in every case.
    if (!texture || gPage->shownTexture == texture) {
        gPage->shownTexture = nullptr;
        if (CTextureCell* cell = gPage->TextureCell()) cell->Refresh();
    }
    RefreshObjectCell();
}

// -1 tells callers that no page exists, unlike 0 panels.
int PanelCount() {
    return gPage ? gPage->PanelCount() : -1;
}

int PanelState(int index, int& expanded, int& height1, int& height2) {
    return gPage ? gPage->GetPanelState(index, expanded, height1, height2) : -1;
}

}  // namespace

CBrowserPage* GetBrowserPage() {
    return gPage;
}

// Points every texture hook at this file's functions; nothing is built until the document calls
// createTextureBrowser.
void InstallTextureBrowser(CProjectBar* bar) {
    gBar = bar;
    TextureUiHooks.createTextureBrowser = &CreateBrowser;
    TextureUiHooks.destroyTextureBrowser = &DestroyBrowser;
    TextureUiHooks.syncBrowserPanels = &SyncPanels;
    TextureUiHooks.redrawBrowserPanels = &RedrawPanels;
    TextureUiHooks.pauseBrowserAnimation = &PauseBrowserAnimation;
    TextureUiHooks.resumeBrowserAnimation = &ResumeBrowserAnimation;
    TextureUiHooks.showTextureCell = &ShowInTextureCell;
    TextureUiHooks.refreshObjectCell = &RefreshObjectCell;
    TextureUiHooks.forgetCellTexture = &ForgetCellTexture;
    TextureUiHooks.browserPanelCount = &PanelCount;
    TextureUiHooks.browserPanelState = &PanelState;
}

void RemoveTextureBrowser() {
    // The page goes first, then the hooks, and the bar last so nothing can build a new page.
    DestroyBrowser();
    TextureUiHookSet& h = TextureUiHooks;
    h.createTextureBrowser = nullptr;
    h.destroyTextureBrowser = nullptr;
    h.syncBrowserPanels = nullptr;
    h.redrawBrowserPanels = nullptr;
    h.pauseBrowserAnimation = nullptr;
    h.resumeBrowserAnimation = nullptr;
    h.showTextureCell = nullptr;
    h.refreshObjectCell = nullptr;
    h.forgetCellTexture = nullptr;
    h.browserPanelCount = nullptr;
    h.browserPanelState = nullptr;
    gBar = nullptr;
}
