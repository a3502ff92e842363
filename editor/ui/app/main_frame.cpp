/*
 * Builds the editor's main window and connects it to the document core. Create sets up the bars,
 * the menu, the accelerators and the MDI client, then fills FrameHooks, ViewFrameHooks and
 * ViewMenuHooks with free functions that reach the window through gFrame; the destructor empties
 * those hook sets again. Commands pass through OnCmdMsg in a fixed order: document, router, bar
 * toggles, application. Messages posted to Port arrive later in OnMessage, and resizes of the
 * client area re-run the default view layout while the views still sit where it put them.
 */
#include "editor/ui/app/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <memory>

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/add_menu_wiring.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/app_menus.h"
#include "editor/ui/app/bar_layout.h"
#include "editor/ui/app/child_frame.h"
#include "editor/ui/app/frame_tool_bars.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/app/texture_windows.h"
#include "editor/ui/app/window_placement.h"
#include "editor/ui/app/ziv_app.h"
#include "editor/ui/controls/percent_status_bar.h"
#include "editor/ui/controls/snap_bar.h"
#include "editor/ui/controls/tool_bar_ex.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/objects_tree_page.h"
#include "editor/ui/pages/project_tree_page.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/view_context_menu.h"
#include "editor/ui/views/view_widget.h"
#include "level/services/settings_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/key_router.h"
#include "platform/ui/menu_bridge.h"
#include "platform/ui/termination.h"

namespace {

// The one live frame, set at the start of Create; every hook function below does nothing, or
// returns 0, while it is null.
CMainFrame* gFrame = nullptr;
// Set only as the last step of Create and cleared first in the destructor, so it is non-null
// exactly while view frames may be made.
CProjectBar* gFrameReady = nullptr;

// Command-table entry of Default Layout, run when the window's size changes.
constexpr int kDefaultLayoutCommand = 76;
// Edit and pane command ids that the accelerator table sends to OnCmdMsg.
constexpr uint16_t kCmdEditCopy = 57634;
constexpr uint16_t kCmdEditCut = 57635;
constexpr uint16_t kCmdEditPaste = 57637;
constexpr uint16_t kCmdEditUndo = 57643;
constexpr uint16_t kCmdNextPane = 57680;
constexpr uint16_t kCmdPrevPane = 57681;

// The status bar's panes: the message pane, the status texts, and the two
// panes the views and the selection write; percents of the bar's width.
constexpr int32_t kPaneIds[] = {0, 61384, 32935, 32936};
// One percent for each id in kPaneIds, in the same order; SetPanes takes its count from kPaneIds,
// so the two arrays must stay the same length.
constexpr int32_t kPanePercents[] = {12, 16, 32, 32};

// The bars of the saved layout.
const std::vector<int> kLayoutBars = {CMainFrame::kFileBarId, CMainFrame::kEditBarId, CMainFrame::kViewBarId,
                                      CProjectBar::kBarId};

// The standard file, edit and pane keys.
std::vector<plat::Accelerator> StandardAccelerators() {
    using namespace plat;
    // Each flag set marks a virtual key plus one modifier; FVIRTKEY alone, as used for F6, needs
    // no modifier.
    const uint8_t ctrl = FVIRTKEY | FCONTROL, shift = FVIRTKEY | FSHIFT, alt = FVIRTKEY | FALT;
    return {
        {ctrl, 'N', uint16_t(kCmdFileNew)},  {ctrl, 'O', uint16_t(kCmdFileOpen)},
        {ctrl, 'S', uint16_t(kCmdFileSave)}, {ctrl, 'Z', kCmdEditUndo},
        {alt, VK_BACK, kCmdEditUndo},        {ctrl, 'X', kCmdEditCut},
        {shift, VK_DELETE, kCmdEditCut},     {ctrl, 'C', kCmdEditCopy},
        {ctrl, VK_INSERT, kCmdEditCopy},     {ctrl, 'V', kCmdEditPaste},
        {shift, VK_INSERT, kCmdEditPaste},   {FVIRTKEY, VK_F6, kCmdNextPane},
        {shift, VK_F6, kCmdPrevPane},
    };
}

// The frame's side of the document core.
void SetStatusPane(int paneId, const char* text) {
    // Status texts sent before Create or after destruction are dropped.
    if (gFrame) gFrame->SetPaneText(paneId, text);
}

int PostToFrame(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Returns 1 only when a frame exists and the post to its port succeeded, else 0.
    return gFrame && gFrame->Port()->Post(message, wParam, lParam) ? 1 : 0;
}

void ResetAppLayout() {
    if (CZIVApp* app = CZIVApp::Instance()) app->ResetLayout();
}

void UpdateButtons() {
    if (gFrame) gFrame->UpdateToolbarButtons();
}

void CycleButton(int entry, int post) {
    if (gFrame) gFrame->CycleToolbarButton(entry, post != 0);
}

int OpenViewFrame(int kind) {
    return gFrame && gFrame->CreateViewFrame(kind) ? 1 : 0;
}

void CloseFrames() {
    if (gFrame) gFrame->CloseViewFrames();
}

// What the views need of their frames.
CChildFrame* FrameOfView(CZIVViewWidget* view) {
    // Walks up from the view's parent to the nearest CChildFrame; a null view, or one not inside a
    // child frame, gives null.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CChildFrame*>(w)) return frame;
    return nullptr;
}

void PlaceViewFrame(CZIVViewWidget* view, const LayoutSlot& slot) {
    if (CChildFrame* frame = FrameOfView(view))
        frame->SetLayoutRect(RectRecord{slot.left, slot.top, slot.right, slot.bottom}, false);
}

int ViewFramePlacement(CZIVViewWidget* view, uint32_t* style, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
    // Returns 0 and leaves every out-parameter untouched when the view has no frame.
    CChildFrame* frame = FrameOfView(view);
    if (!frame) return 0;
    RectRecord rect;
    CChildFrame::GetFrameRectAndStyle(*frame, style, &rect);
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
    return 1;
}

// What a view's context menu needs of the frame: its command routing (the
// items' states), and the texture browser resting while the menu is open.
plat::CommandTarget* ViewMenuRoute() {
    return gFrame;
}

void PauseBrowserForMenu(int pause) {
    // Holding the pause object keeps the browser paused; a second pause replaces it and an unpause
    // destroys it, so at most one pause is held at a time.
    static std::unique_ptr<BrowserAnimationPause> held;
    if (pause)
        held = std::make_unique<BrowserAnimationPause>();
    else
        held.reset();
}

}  // namespace

// Null until Create has finished and again from the start of destruction; CreateViewFrame refuses
// to make frames while it is null.
CProjectBar* FrameReady() {
    return gFrameReady;
}

CMainFrame::CMainFrame(CZIVApp& app) : app_(app) {
    setWindowTitle(plat::FromAnsi(LoadResString(kStrAppTitle)));
    // Every message posted to Port reaches OnMessage through this window, on the frame's own
    // thread.
    messages_ = new plat::MessageWindow([this](const plat::Message& m) { OnMessage(m); }, this);
}

CMainFrame::~CMainFrame() {
    // Cleared before anything is torn down, so no view frame can be made while the pages and
    // frames go away.
    gFrameReady = nullptr;
    plat::StopClosingOnTerminationSignal();
    messages_->close();
    // The global hooks are reset only by the frame that installed them, so destroying any other
    // CMainFrame leaves them in place.
    if (gFrame == this) {
        RemovePropertiesWindow();
        RemoveTextureWindows();
        RemoveProjectPages();
        RemoveProjectTreePage();
        CloseViewFrames();
        gFrame = nullptr;
        // Empty hook sets turn calls from the document core into no-ops once the frame is gone.
        FrameHooks = FrameHookSet();
        ViewFrameHooks = ViewFrameHookSet();
        ViewMenuHooks.route = nullptr;
        ViewMenuHooks.pauseBrowser = nullptr;
    }
}

bool CMainFrame::Create() {
    // Set before any bar exists: RestoreWindowPlacement and the later steps may already reach the
    // frame through the hooks.
    gFrame = this;
    client_ = new QMdiArea(this);
    client_->setObjectName(QStringLiteral("MdiClient"));
    setCentralWidget(client_);
    resize(800, 600);
    // Runs after the 800 by 600 default, so a stored placement overrides it; the saved show state
    // is applied later by ShowFirst.
    RestoreWindowPlacement();

    statusBar_ = new CPercentStatusBar(this);
    // The three status texts are loaded right after, because a pane must exist before its text can
    // be set.
    statusBar_->SetPanes(kPaneIds, kPanePercents, int(std::size(kPaneIds)));
    if (!statusBar_->CreateBar(this)) return false;
    for (int pane : {int(kStrPaneStatus), int(kStrPanePosition), int(kStrPaneSelection)})
        statusBar_->SetPaneText(pane, LoadResString(pane));

    if (!CreateToolBars()) return false;

    projectBar_ = new CProjectBar(this);
    if (!projectBar_->Create("Project", this, 200, 320, CProjectBar::kBarId)) return false;
    // The saved state is decoded and clamped by LoadState before docking, so the resizeDocks call
    // below already uses the stored width.
    if (gSettings.session.keepBarStates) {
        const void* data = nullptr;
        int32_t length = 0;
        ProjectBarState state;
        if (theSettings.blobs.Get(kProjectBarState, &data, &length) &&
            DecodeProjectBarState(static_cast<const uint8_t*>(data), length, state))
            projectBar_->LoadState(state);
    }
    addDockWidget(Qt::LeftDockWidgetArea, projectBar_);
    // Docked at the left, the bar takes its vertical-dock width, for example 200 when no state was
    // loaded.
    resizeDocks({projectBar_}, {projectBar_->SaveState().vertWidth}, Qt::Horizontal);
    InstallProjectPages(projectBar_, this);
    InstallPropertiesWindow(this);
    InstallTextureWindows(this, projectBar_, this);
    ProjectTreePageHost resources;
    resources.bar = projectBar_;
    // The project tree page adds and removes its tab through these lambdas and sends its commands
    // through this frame.
    resources.addPage = [this](QWidget* page, const char* name) { projectBar_->AddPage(page, name); };
    resources.removePage = [this](QWidget* page) { projectBar_->RemovePage(page); };
    resources.route = this;
    InstallProjectTreePage(resources);

    plat::MenuHooks hooks;
    // Before each popup opens, the recent-file items are filled in with the application's current
    // list.
    hooks.initPopup = [this](const plat::MenuPtr& popup) {
        FillRecentFileItems(*popup, app_.RecentFileMenuTexts());
        return true;
    };
    // RefreshTitleAndMenu needs menuBar_, so the binding is created before the first refresh.
    menuBar_ = std::make_unique<plat::MenuBarBinding>(menuBar(), this, WithAddMenuHooks(hooks));
    RefreshTitleAndMenu();
    plat::InstallKeyRouter();
    plat::SetAcceleratorTable(this, StandardAccelerators(),
                              [this](unsigned id) { plat::SendCommand(this, id); });

    // From here on the document core reaches the frame only through these functions, and each of
    // them checks gFrame.
    FrameHooks.setStatusPaneText = &SetStatusPane;
    FrameHooks.postFrameMessage = &PostToFrame;
    FrameHooks.runDefaultLayout = &ResetAppLayout;
    FrameHooks.updateToolbarButtons = &UpdateButtons;
    FrameHooks.cycleToolbarButton = &CycleButton;
    FrameHooks.openViewFrame = &OpenViewFrame;
    FrameHooks.closeViewFrames = &CloseFrames;
    ViewFrameHooks.placeFrame = &PlaceViewFrame;
    ViewFrameHooks.framePlacement = &ViewFramePlacement;
    ViewMenuHooks.route = &ViewMenuRoute;
    ViewMenuHooks.pauseBrowser = &PauseBrowserForMenu;
    // SIGTERM and SIGINT close the window as its close box does.
    plat::CloseOnTerminationSignal(this);

    // The bars are loaded after all of them exist, so a saved layout can place each bar listed in
    // kLayoutBars.
    LoadBars();
    UpdateToolbarButtons();
    // The client area's size is known before the first showing: the default
    // layout of a level opened at start-up fits it.
    client_->installEventFilter(this);
    if (layout()) layout()->activate();
    // Stores the client size before the first showing; ShowsDefaultLayout compares the view frames
    // against this stored rectangle.
    KeepClientRect();
    // The last step: view frames can be made from here on, but not if any step above returned
    // false.
    gFrameReady = projectBar_;
    return true;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The client area changes size with the frame and with its bars.
    if (watched == client_ && event->type() == QEvent::Resize) OnClientResized();
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::CreateToolBars() {
    static const char* const kTitles[] = {"File", "Edit", "View"};
    const int ids[] = {kFileBarId, kEditBarId, kViewBarId};
    // If a bar fails to load, that bar is deleted and false is returned; bars already made stay
    // parented to the frame.
    for (int i = 0; i < 3; ++i) {
        auto* bar = new CToolBarEx(this);
        if (!bar->LoadBar(ids[i])) {
            delete bar;
            return false;
        }
        plat::SetControlId(bar, ids[i]);
        bar->setObjectName(QString::fromLatin1(kTitles[i]));
        bar->setWindowTitle(QString::fromLatin1(kTitles[i]));
        bar->SetOwner(this);
        bar->SetFlyBy(true);
        bar->setMovable(true);
        bar->setFloatable(true);
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        toolBars_[size_t(i)] = bar;
    }
    // Button tables are applied only once all three bars exist; the Edit bar shows the snap bar
    // but does not own it, which is why the frame holds it.
    toolBars_[0]->ApplyButtonTable(FileBarTable());
    snapBar_ = std::make_unique<CSnapBar>();
    toolBars_[1]->ApplyButtonTable(EditBarTable(snapBar_.get()));
    toolBars_[2]->ApplyButtonTable(ViewBarTable());
    // File at the top, Edit beside it, View beside Edit: one row.
    for (CToolBarEx* bar : toolBars_) addToolBar(Qt::TopToolBarArea, bar);
    return true;
}

void CMainFrame::ShowFirst() {
    // A stored hide state never hides the first showing: it becomes a normal showing instead.
    ShowWindowAs(this, showCommand_ == kShowHide ? kShowNormal : showCommand_);
}

const std::shared_ptr<plat::MessagePort>& CMainFrame::Port() const {
    return messages_->port();
}

CToolBarEx* CMainFrame::ToolBar(int index) const {
    // Any index outside 0 to 2 gives null.
    return index >= 0 && index < 3 ? toolBars_[size_t(index)] : nullptr;
}

QWidget* CMainFrame::BarOfCommand(unsigned id) const {
    switch (id) {
        case kCmdToggleProjectBar:
            return projectBar_;
        case kCmdToggleFileBar:
            return toolBars_[0];
        case kCmdToggleEditBar:
            return toolBars_[1];
        case kCmdToggleViewBar:
            return toolBars_[2];
        default:
            return nullptr;
    }
}

// The first handler that claims the id ends the search; a null ui means the command is run, while
// a non-null ui asks for its state.
bool CMainFrame::OnCmdMsg(unsigned id, plat::CmdUI* ui) {
    if (CZIVDoc* doc = ZivDocument())
        if (doc->OnCmdMsg(id, ui)) return true;
    // The router is optional: with none plugged in, the id goes on to the bar toggles.
    if (router_ && router_->OnCmdMsg(id, ui)) return true;
    if (QWidget* bar = BarOfCommand(id)) {
        // A probe only asks whether the frame handles the id, so the state is left untouched.
        if (ui && ui->IsProbe()) return true;
        if (ui) {
            ui->Enable(true);
            // Visibility is taken relative to the frame, so a bar reports as checked even while
            // the frame itself is hidden.
            ui->SetCheck(bar->isVisibleTo(this) ? 1 : 0);
        } else {
            // Running a toggle flips the bar between shown and hidden.
            bar->setVisible(!bar->isVisibleTo(this));
        }
        return true;
    }
    return app_.OnCmdMsg(id, ui);
}

void CMainFrame::OnMessage(const plat::Message& message) {
    switch (message.id) {
        case plat::WM_COMMAND:
            // Only the low 16 bits of wParam carry the command id; the higher bits are dropped.
            plat::SendCommand(this, unsigned(message.wParam & 0xFFFF));
            break;
        case kMsgRunCommand:
            // Entries 1 to 130 run; any other number is swallowed.
            RunCommandMessage(message.wParam);
            break;
        case plat::WM_CLOSE:
            close();
            break;
        case kMsgRefreshFrame:
            // Cleared before the refresh so that a document change during the refresh can post
            // again.
            refreshPosted_ = false;
            RefreshTitleAndMenu();
            break;
        default:
            break;
    }
}

void CMainFrame::OnDocumentChanged() {
    // The menu may be the one whose command is running: it changes after.
    if (refreshPosted_) return;
    // At most one refresh is waiting at a time; if the post fails, the flag stays false and the
    // next change tries again.
    refreshPosted_ = Port()->Post(kMsgRefreshFrame);
}

void CMainFrame::RefreshTitleAndMenu() {
    std::string title = LoadResString(kStrAppTitle);
    if (const CZIVDoc* doc = ZivDocument())
        title += " - " + (doc->GetTitle().empty() ? kUntitledLevelName : doc->GetTitle());
    setWindowTitle(plat::FromNameText(title));
    const plat::MenuPtr menu = app_.ActiveMenu();
    // The menu bar is rebuilt only when the application's active menu is a different one;
    // otherwise the same menu only updates its items.
    if (menu != menuBar_->Menu())
        menuBar_->SetMenu(menu);
    else
        menuBar_->Refresh();
}

void CMainFrame::SetPaneText(int paneId, const char* text) {
    if (statusBar_) statusBar_->SetPaneText(paneId, text);
}

std::string CMainFrame::PaneText(int paneId) const {
    return statusBar_ ? statusBar_->PaneText(paneId) : std::string();
}

const plat::MenuPtr& CMainFrame::ShownMenu() const {
    return menuBar_->Menu();
}

// --- Placement and bar layout.

void CMainFrame::SaveWindowPlacement() {
    CMainWindowPrefs& prefs = theSettings.mainWindow;
    // With placement keeping off, the stored record is emptied and marked invalid, so
    // RestoreWindowPlacement skips it next time.
    if (!gSettings.session.keepWindowPlacement) {
        prefs.placement.length = 0;
        prefs.placementValid = 0;
        return;
    }
    prefs.placementValid = GetWindowPlacement(this, prefs.placement) ? 1 : 0;
}

void CMainFrame::RestoreWindowPlacement() {
    const CMainWindowPrefs& prefs = theSettings.mainWindow;
    if (!gSettings.session.keepWindowPlacement || prefs.placementValid != 1) return;
    // The window is always placed in the restored state; a maximised state, for example, is kept
    // in showCommand_ and applied by ShowFirst.
    WindowPlacementRecord placement = prefs.placement;
    switch (placement.showCmd) {
        case kShowHide:
        case kShowMinimized:
        case kShowMinimize:
        case kShowMinNoActive:
            // A window closed hidden or minimised comes back restored.
            placement.showCmd = kShowRestore;
            showCommand_ = kShowNormal;
            break;
        default:
            // The first showing takes the stored state (maximised, say).
            showCommand_ = placement.showCmd;
            placement.showCmd = kShowRestore;
            break;
    }
    SetWindowPlacement(this, placement);
}

void CMainFrame::SaveBars() {
    if (!gSettings.session.keepBarStates) return;
    // The layout covers the three tool bars and the Project bar listed in kLayoutBars.
    const std::vector<uint8_t> layout = EncodeBarLayout(CaptureBarLayout(*this, kLayoutBars));
    theSettings.blobs.Set(kFrameBarState, layout.data(), int32_t(layout.size()));
    if (projectBar_) {
        uint8_t state[kProjectBarStateSize];
        EncodeProjectBarState(projectBar_->SaveState(), state);
        theSettings.blobs.Set(kProjectBarState, state, kProjectBarStateSize);
    }
}

void CMainFrame::LoadBars() {
    CFileHeaderPrefs& header = theSettings.header;
    if (!gSettings.session.keepBarStates) {
        header.layoutVersion = 0;
        return;
    }
    if (header.layoutVersion != kBarLayoutVersion) {
        // The layout saved at the end of this run is loaded next time.
        header.layoutVersion = kBarLayoutVersion;
        return;
    }
    const void* data = nullptr;
    int32_t length = 0;
    BarLayout layout;
    if (theSettings.blobs.Get(kFrameBarState, &data, &length) &&
        DecodeBarLayout(static_cast<const uint8_t*>(data), length, layout))
        ApplyBarLayout(*this, layout);
    // A saved layout may move the bar, so its stored size is applied for the side it ends up on; a
    // floating or undocked bar is left as it is.
    if (projectBar_ && dockWidgetArea(projectBar_) != Qt::NoDockWidgetArea && !projectBar_->isFloating()) {
        const ProjectBarState state = projectBar_->SaveState();
        const Qt::DockWidgetArea area = dockWidgetArea(projectBar_);
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
            resizeDocks({projectBar_}, {state.vertWidth}, Qt::Horizontal);
        else
            resizeDocks({projectBar_}, {state.horzHeight}, Qt::Vertical);
    }
}

// --- Tool bars.

void CMainFrame::UpdateToolbarButtons() {
    for (CToolBarEx* bar : toolBars_)
        if (bar) bar->UpdateButtons(CommandTable);
}

void CMainFrame::CycleToolbarButton(int entry, bool post) {
    bool posted = false;
    for (CToolBarEx* bar : toolBars_) {
        if (!bar) continue;
        int index = -1;
        for (int i = 0; i < bar->ButtonCount(); ++i)
            if (bar->Record(i).commandIndex == entry && bar->Record(i).cycleCount > 0) index = i;
        if (index < 0) continue;
        // With post true, only the first matching bar posts its command, and later bars only step;
        // with the entry in the Edit and View bars, Edit posts and View steps.
        bar->InvokeButton(entry, post && !posted);
        if (post) posted = true;
    }
}

// --- Child frames.

CChildFrame* CMainFrame::CreateViewFrame(int32_t kind) {
    if (!gFrameReady || !client_) return nullptr;
    CViewStatePrefs& views = gSettings.viewState;
    // Any slot already pending is saved here and put back once the frame is built.
    const int pending = views.pendingSlot;
    const int slot = TakeViewSlot(kind);
    if (slot < 0) return nullptr;
    // The taken slot sits in pendingSlot only while the CChildFrame is constructed.
    views.pendingSlot = slot;
    auto* frame = new CChildFrame();
    views.pendingSlot = pending;
    client_->addSubWindow(frame);
    // If the view cannot be created, the frame is removed and deleted, so no empty subwindow
    // remains.
    if (!frame->CreateView(kind)) {
        client_->removeSubWindow(frame);
        delete frame;
        return nullptr;
    }
    frame->show();
    return frame;
}

void CMainFrame::CloseViewFrames() {
    if (!client_) return;
    for (QMdiSubWindow* window : client_->subWindowList()) {
        client_->removeSubWindow(window);
        delete window;
    }
}

void CMainFrame::ApplyDefaultLayout(bool closeOthers) {
    if (!client_) return;
    const auto& slots = gSettings.viewState.slots;
    for (QMdiSubWindow* window : client_->subWindowList()) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        if (!frame) continue;
        const int slot = frame->Slot();
        // Only slots 0 to 3 have default rectangles; frames in any other slot are left alone
        // unless closeOthers is true.
        if (slot >= 0 && slot < 4) {
            const LayoutSlot& s = slots[size_t(slot)];
            frame->SetLayoutRect(RectRecord{s.left, s.top, s.right, s.bottom}, true);
        } else if (closeOthers) {
            // Closed as its close box closes it: the document goes with its
            // last frame instead of staying open without a view.
            QMetaObject::invokeMethod(
                frame, [frame] { frame->close(); }, Qt::QueuedConnection);
        }
    }
}

// --- Window events.

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Bars, placement and renderer settings are saved before the application is asked, so they are
    // saved even when the close is refused.
    SaveBars();
    SaveWindowPlacement();
    // The plug-ins' configurations go into the settings written at exit.
    PullRendererConfig(1, 1);
    // The application may refuse the close, and the window then stays open.
    if (!app_.OnMainFrameClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void CMainFrame::KeepClientRect() {
    if (!client_) return;
    // The rectangle starts at 0,0, so right and bottom are the client's width and height.
    theSettings.mainWindow.clientRect = RectRecord{0, 0, client_->width(), client_->height()};
}

// The four views follow the client area, whether the window or its bars
// changed it, while they still lie as the default layout put them. Views
// beyond the four keep them from moving unless "Auto Default Layout" is on:
// then only the window's own resize closes those (resizeEvent), so dragging
// or hiding a bar never closes a view or the level.
void CMainFrame::OnClientResized() {
    // Measured before KeepClientRect updates the stored size, because the views are compared
    // against the rectangle they were laid out for.
    const bool tiled = ShowsDefaultLayout(gSettings.general.autoDefaultLayout != 0);
    KeepClientRect();
    // With no document, or with views that were moved by hand, only the new size is stored.
    if (!ZivDocument() || !tiled) return;
    CZIVApp::ComputeDefaultLayout();
    ApplyDefaultLayout(false);
}

// The client area has followed the window already (its layout runs first).
void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Runs command-table entry 76 after the base class has resized the client, so the layout uses
    // the new size; this path may also close frames beyond the four slots.
    if (ZivDocument() && gSettings.general.autoDefaultLayout) ExecuteCommand(kDefaultLayoutCommand);
}

bool CMainFrame::ShowsDefaultLayout(bool ignoreOthers) const {
    if (!client_) return false;
    const QList<QMdiSubWindow*> windows = client_->subWindowList();
    // With no frames open, there is no default layout to keep.
    if (windows.isEmpty()) return false;
    for (QMdiSubWindow* window : windows) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        const bool quarter = frame && frame->Slot() >= 0 && frame->Slot() <= 3;
        // With ignoreOthers, frames outside slots 0 to 3 are skipped; without it, any such frame
        // means false.
        if (!quarter && ignoreOthers) continue;
        if (!quarter || frame->isMaximized() || frame->isMinimized()) return false;
        const RectRecord& at = frame->LayoutRect();
        // A frame counts only when all four edges match its slot's rectangle in the stored client
        // rect exactly, and it is neither maximised nor minimised.
        const RectRecord slot = CZIVApp::DefaultSlotRect(theSettings.mainWindow.clientRect, frame->Slot());
        if (at.left != slot.left || at.top != slot.top || at.right != slot.right || at.bottom != slot.bottom)
            return false;
    }
    return true;
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The document is told 1 when the window becomes active and 0 when it loses focus.
    if (event->type() == QEvent::ActivationChange)
        if (CZIVDoc* doc = ZivDocument()) doc->OnActivate(isActiveWindow() ? 1 : 0);
}
