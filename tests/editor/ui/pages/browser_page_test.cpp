// The project bar's Textures page over a document with two archives (made by
// our own writer) besides the default one: its panels follow the WAD list,
// animated thumbnails play on the page's timer only while the page is shown,
// and pointing at and clicking a thumbnail drive the texture selection.

#include "editor/ui/pages/browser_page.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <algorithm>

#include "editor/document/textures/anim_textures.h"
#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_set.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/pages/preview_cell.h"
#include "editor/ui/pages/preview_wnd.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/support/widget_input.h"

namespace {

using doc_texture_test::WriteWad;
using Titles = std::vector<std::string>;

// Writes four archives; a.wad and b.wad are added to the document, while c.wad is added later by a
// test. The "Objects" page is added before the browser is installed, which is why the test expects
// "Textures" at tab 1.
class BrowserPageTest : public doc_texture_test::DocTextureTest {
protected:
    void SetUp() override {
        DocTextureTest::SetUp();
        WriteWad(dir.file("default.wad"), {"#default"});
        WriteWad(dir.file("a.wad"), {"wall", "floor"});
        WriteWad(dir.file("b.wad"), {"trim", "*water"});
        WriteWad(dir.file("c.wad"), {"roof"});
        window_.resize(400, 600);
        bar_ = new CProjectBar(&window_);
        ASSERT_TRUE(bar_->Create("Project", &window_, 240, 500, CProjectBar::kBarId));
        window_.addDockWidget(Qt::LeftDockWidgetArea, bar_);
        other_ = new QWidget();
        bar_->AddPage(other_, "Objects");
        InstallTextureBrowser(bar_);
        window_.show();
        doc_ = NewLevel();
        ASSERT_EQ(doc_->AddWad(dir.file("a.wad").c_str(), 1), 1);
        ASSERT_EQ(doc_->AddWad(dir.file("b.wad").c_str(), 1), 1);
        doc_->CreateTextureBrowser(1);
        page_ = GetBrowserPage();
        ASSERT_NE(page_, nullptr);
        ShowPage(true);
    }
    void TearDown() override {
        RemoveTextureBrowser();
        DocTextureTest::TearDown();
        delete other_;
    }

    // With true it selects the tab holding page_; with false it selects the first tab that holds
    // another page. The events are pumped so the change of visibility takes effect.
    void ShowPage(bool shown) {
        CPageTabCtrl* tabs = bar_->Tabs();
        for (int i = 0; i < tabs->PageCount(); ++i)
            if ((tabs->Page(i) == page_) == shown) {
                tabs->SetCurPage(i);
                break;
            }
        testing_support::PumpEvents();
    }

    Titles PanelTitles() const {
        Titles titles;
        for (int i = 0; i < page_->PanelCount(); ++i) titles.push_back(page_->GetPanel(i)->GetTitle());
        return titles;
    }

    // Runs the page's own timer for n more messages.
    void Ticks(int n) {
        // Waits for n more timer messages, pumping 20 ms at a time and giving up after 10 s, so a
        // timer that stopped makes the assertion fail instead of leaving the test hanging.
        const int until = BrowserTickCount() + n;
        QElapsedTimer clock;
        clock.start();
        while (BrowserTickCount() < until && clock.elapsed() < 10000) testing_support::PumpFor(20);
        ASSERT_GE(BrowserTickCount(), until);
    }

    QMainWindow window_;
    CProjectBar* bar_ = nullptr;
    QWidget* other_ = nullptr;
    CZIVDoc* doc_ = nullptr;
    CBrowserPage* page_ = nullptr;
};

TEST_F(BrowserPageTest, PanelsFollowTheWadList) {
    // Two fixed panels come first, then default.wad, then the listed archives in WAD-list order;
    // FirstListedPanel is 3 because index 2 is default.wad, and only the two listed archives are
    // counted.
    EXPECT_EQ(PanelTitles(), (Titles{"Object", "Texture", "default.wad", "a.wad", "b.wad"}));
    EXPECT_EQ(page_->FirstListedPanel(), 3);
    EXPECT_EQ(page_->ListedPanelCount(), 2);
    EXPECT_EQ(bar_->Tabs()->TabText(1), "Textures");
    for (int i = 2; i < 5; ++i) {
        ASSERT_NE(page_->PanelPreview(i), nullptr) << i;
        // Each archive panel's preview has the same source as its title.
        EXPECT_EQ(page_->PanelPreview(i)->Source(), PanelTitles()[size_t(i)]);
    }
    EXPECT_TRUE(page_->GetPanel(0)->IsFixed());
    EXPECT_EQ(page_->GetPanel(0)->ExpandedHeight(), kBrowserPanelHeight);

    // The panels change only once SyncTextureBrowser runs; after a removal and an addition, c.wad
    // is appended at the end.
    doc_->RemoveWad("a.wad");
    doc_->SyncTextureBrowser();
    EXPECT_EQ(PanelTitles(), (Titles{"Object", "Texture", "default.wad", "b.wad"}));
    ASSERT_EQ(doc_->AddWad(dir.file("c.wad").c_str(), 1), 1);
    doc_->SyncTextureBrowser();
    EXPECT_EQ(PanelTitles(), (Titles{"Object", "Texture", "default.wad", "b.wad", "c.wad"}));
    EXPECT_EQ(page_->ListedPanelCount(), 2);
    // The side file's layout comes from the page: the state of each panel.
    EXPECT_EQ(doc_->GetBrowserPanelCount(), 5);
    page_->GetPanel(4)->Expand(true);
    int expanded = 0, h1 = 0, h2 = 0;
    EXPECT_EQ(doc_->GetBrowserPanelState(4, expanded, h1, h2), 1);
    EXPECT_EQ(expanded, 1);
    EXPECT_EQ(h2, kBrowserPanelHeight);
    EXPECT_EQ(doc_->GetBrowserPanelState(5, expanded, h1, h2), 0);

    // Made again, the page keeps its two cells and lists the archives anew.
    doc_->CreateTextureBrowser(1);
    EXPECT_EQ(GetBrowserPage(), page_);
    EXPECT_EQ(PanelTitles(), (Titles{"Object", "Texture", "default.wad", "b.wad", "c.wad"}));
}

TEST_F(BrowserPageTest, AnimatedThumbnailsPlayOnlyWhileThePageIsShown) {
    ASSERT_TRUE(page_->IsAnimating());
    CBrowserTextureSet* b = doc_->FindWad("b.wad");
    auto* water = dynamic_cast<CCycleTexture*>(b->FindByName("*water"));
    ASSERT_NE(water, nullptr) << "a '*' name makes a cycling texture";
    page_->GetPanel(4)->Expand(true);
    testing_support::PumpEvents();
    ASSERT_TRUE(IsBrowserAnimationAllowed());
    // The cycling texture counts as visible only once its panel has been expanded and the events
    // pumped.
    ASSERT_EQ(water->visible, 1);

    int phase = water->phase;
    Ticks(10);
    EXPECT_NE(water->phase, phase) << "ten ticks while shown advance it";

    ShowPage(false);
    EXPECT_FALSE(IsBrowserAnimationAllowed());
    phase = water->phase;
    Ticks(10);
    EXPECT_EQ(water->phase, phase) << "nothing plays while the page is hidden";

    // A modal texture step pauses the shown page and it plays on afterwards.
    ShowPage(true);
    {
        // Ticks still arrive during the pause, but phase must not move until the pause is
        // destroyed at the end of this scope.
        BrowserAnimationPause pause;
        phase = water->phase;
        Ticks(5);
        EXPECT_EQ(water->phase, phase);
    }
    Ticks(5);
    EXPECT_NE(water->phase, phase);

    // A collapsed panel does not play.
    page_->GetPanel(4)->Expand(false);
    phase = water->phase;
    Ticks(5);
    EXPECT_EQ(water->phase, phase);
}

TEST_F(BrowserPageTest, PointingClickingAndTheDisplayCommands) {
    page_->GetPanel(3)->Expand(true);
    testing_support::PumpEvents();
    CPreviewWnd* preview = page_->PanelPreview(3);
    CBrowserTextureSet* a = doc_->FindWad("a.wad");
    CTexture* floor = a->FindByName("floor");
    ASSERT_TRUE(preview && floor && floor->visible);
    // Points 2 pixels inside the top-left corner of floor's thumbnail; rect[0] and rect[1] are its
    // left and top, and rect[2] its right edge.
    const QPoint onFloor(floor->rect[0] + 2, floor->rect[1] + 2);
    QWidget* caption = page_->TextureCell()->GetDlgItem(kPreviewCellCaption);

    testing_support::MouseMove(preview, onFloor);
    // Pointing at a thumbnail sets the hover texture and the caption, and clicking makes it the
    // current texture.
    EXPECT_EQ(gTextureSelection.hover, floor);
    EXPECT_EQ(plat::GetWindowText(caption), "floor");
    testing_support::MouseClick(preview, onFloor);
    EXPECT_EQ(gTextureSelection.current, floor);
    // The gap right of the last thumbnail shows the current texture again.
    CTexture* wall = a->FindByName("wall");
    testing_support::MouseMove(preview, QPoint(wall->rect[0] + 2, wall->rect[1] + 2));
    EXPECT_EQ(plat::GetWindowText(caption), "wall");
    // Here x lies just right of floor's right edge, in the gap; the caption falls back to the
    // current texture, floor, even though wall was hovered last.
    testing_support::MouseMove(preview, QPoint(floor->rect[2] + 2, floor->rect[1] + 2));
    EXPECT_EQ(plat::GetWindowText(caption), "floor");

    // "32x32" lays the grid out with smaller thumbnails.
    const int wide = wall->rect[2] - wall->rect[0];
    ASSERT_TRUE(RunTextureCommand(kCmdBrowser32));
    EXPECT_EQ(gBrowserOptions.previewSize, 32);
    EXPECT_LT(wall->rect[2] - wall->rect[0], wide);
    ASSERT_TRUE(RunTextureCommand(kCmdBrowser64));
    EXPECT_EQ(wall->rect[2] - wall->rect[0], wide);
}

}  // namespace
