#include "editor/ui/app/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/app_menus.h"
#include "editor/ui/app/ziv_app.h"
#include "editor/ui/views/renderer_plugins.h"
#include "level/services/settings_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/key_router.h"
#include "platform/ui/menu_bridge.h"
#include "platform/ui/termination.h"

namespace {

CMainFrame* gFrame = nullptr;

// Command-table entry of Default Layout, run when the window's size changes.
constexpr int kDefaultLayoutCommand = 76;
constexpr uint16_t kCmdEditCopy = 57634;
constexpr uint16_t kCmdEditCut = 57635;
constexpr uint16_t kCmdEditPaste = 57637;
constexpr uint16_t kCmdEditUndo = 57643;
constexpr uint16_t kCmdNextPane = 57680;
constexpr uint16_t kCmdPrevPane = 57681;

// The standard file, edit and pane keys.
std::vector<plat::Accelerator> StandardAccelerators() {
    using namespace plat;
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
    if (gFrame) gFrame->SetPaneText(paneId, text);
}

int PostToFrame(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return gFrame && gFrame->Port()->Post(message, wParam, lParam) ? 1 : 0;
}

void RunDefaultLayout() {
    if (CZIVApp* app = CZIVApp::Instance()) app->ResetLayout();
}

}  // namespace

CMainFrame::CMainFrame(CZIVApp& app) : app_(app) {
    setWindowTitle(plat::FromAnsi(LoadResString(kStrAppTitle)));
    messages_ = new plat::MessageWindow([this](const plat::Message& m) { OnMessage(m); }, this);
}

CMainFrame::~CMainFrame() {
    plat::StopClosingOnTerminationSignal();
    messages_->close();
    if (gFrame == this) {
        gFrame = nullptr;
        FrameHooks = FrameHookSet();
    }
}

bool CMainFrame::Create() {
    setCentralWidget(new QWidget(this));
    for (int pane : {kPaneMessage, int(kStrPaneStatus), int(kStrPanePosition), int(kStrPaneSelection)}) {
        auto* label =
            new QLabel(pane == kPaneMessage ? QString() : plat::FromAnsi(LoadResString(pane)), this);
        statusBar()->addWidget(label, pane == kPaneMessage ? 12 : pane == kStrPaneStatus ? 16 : 32);
        panes_[pane] = label;
    }
    plat::MenuHooks hooks;
    hooks.initPopup = [this](const plat::MenuPtr& popup) {
        FillRecentFileItems(*popup, app_.RecentFileMenuTexts());
        return true;
    };
    menuBar_ = std::make_unique<plat::MenuBarBinding>(menuBar(), this, hooks);
    RefreshTitleAndMenu();
    plat::InstallKeyRouter();
    plat::SetAcceleratorTable(this, StandardAccelerators(),
                              [this](unsigned id) { plat::SendCommand(this, id); });
    resize(800, 600);

    gFrame = this;
    FrameHooks.setStatusPaneText = &SetStatusPane;
    FrameHooks.postFrameMessage = &PostToFrame;
    FrameHooks.runDefaultLayout = &RunDefaultLayout;
    // SIGTERM and SIGINT close the window as its close box does.
    plat::CloseOnTerminationSignal(this);
    return true;
}

const std::shared_ptr<plat::MessagePort>& CMainFrame::Port() const {
    return messages_->port();
}

bool CMainFrame::OnCmdMsg(unsigned id, plat::CmdUI* ui) {
    if (CZIVDoc* doc = ZivDocument())
        if (doc->OnCmdMsg(id, ui)) return true;
    return app_.OnCmdMsg(id, ui);
}

void CMainFrame::OnMessage(const plat::Message& message) {
    switch (message.id) {
        case plat::WM_COMMAND:
            plat::SendCommand(this, unsigned(message.wParam & 0xFFFF));
            break;
        case kMsgRunCommand:
            RunCommandMessage(message.wParam);
            break;
        case plat::WM_CLOSE:
            close();
            break;
        case kMsgRefreshFrame:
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
    refreshPosted_ = Port()->Post(kMsgRefreshFrame);
}

void CMainFrame::RefreshTitleAndMenu() {
    std::string title = LoadResString(kStrAppTitle);
    if (const CZIVDoc* doc = ZivDocument())
        title += " - " + (doc->GetTitle().empty() ? kUntitledLevelName : doc->GetTitle());
    setWindowTitle(plat::FromAnsi(title));
    const plat::MenuPtr menu = app_.ActiveMenu();
    if (menu != menuBar_->Menu())
        menuBar_->SetMenu(menu);
    else
        menuBar_->Refresh();
}

void CMainFrame::SetPaneText(int paneId, const char* text) {
    const auto it = panes_.find(paneId);
    if (it != panes_.end()) it->second->setText(plat::FromAnsi(text ? text : ""));
}

std::string CMainFrame::PaneText(int paneId) const {
    const auto it = panes_.find(paneId);
    return it == panes_.end() ? std::string() : plat::ToAnsi(it->second->text());
}

const plat::MenuPtr& CMainFrame::ShownMenu() const {
    return menuBar_->Menu();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!app_.OnMainFrameClose()) {
        event->ignore();
        return;
    }
    // The plug-ins' configurations go into the settings written at exit.
    PullRendererConfig(1, 1);
    event->accept();
    QCoreApplication::quit();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!centralWidget()) return;
    RectRecord& client = theSettings.mainWindow.clientRect;
    client = RectRecord{0, 0, centralWidget()->width(), centralWidget()->height()};
    if (ZivDocument() && gSettings.general.autoDefaultLayout) ExecuteCommand(kDefaultLayoutCommand);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        if (CZIVDoc* doc = ZivDocument()) doc->OnActivate(isActiveWindow() ? 1 : 0);
}
