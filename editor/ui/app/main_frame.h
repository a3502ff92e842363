#pragma once
// CMainFrame: the editor's main window. It carries the menu bar (the active
// document's menu, or the frame's own), the percent status bar, the File,
// Edit and View tool bars (ids 134 to 136), the Project bar docked at the
// left (id 137) and, as its client area, the child frames of the views, one
// per layout slot. It keeps its placement and bar layout in the settings,
// re-runs the default view layout when its client area changes size with
// "Auto Default Layout" on (or while the views still lie as the default
// layout put them), forwards activation to the document and runs command-table
// entries posted to it (0x8077). Commands go to the active document first,
// then to the application: one call point (OnCmdMsg) for every menu item,
// tool-bar button and accelerator.
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/posted_message.h"

class CChildFrame;
class CPercentStatusBar;
class CProjectBar;
class CSnapBar;
class CToolBarEx;
class CZIVApp;
class QMdiArea;

namespace plat {
class MenuBarBinding;
}

// The frame's private message that shows the document's title and menu anew.
inline constexpr unsigned kMsgRefreshFrame = 0x8078;
// Status-bar panes: the message pane, the status texts, position and
// selection.
inline constexpr int kPaneMessage = 0;
// View > Toolbars: show or hide the Project, File, Edit and View bars.
inline constexpr unsigned kCmdToggleProjectBar = 32949;
inline constexpr unsigned kCmdToggleFileBar = 32950;
inline constexpr unsigned kCmdToggleEditBar = 32951;
inline constexpr unsigned kCmdToggleViewBar = 32952;
// The bar layout's version that the saved "FRAME" layout belongs to.
inline constexpr int32_t kBarLayoutVersion = 5330;
// Names of the saved bar states in the settings.
inline constexpr const char kFrameBarState[] = "FRAME";
inline constexpr const char kProjectBarState[] = "PRJBAR";

class CMainFrame : public QMainWindow, public plat::CommandTarget {
public:
    static constexpr int kFileBarId = 134;
    static constexpr int kEditBarId = 135;
    static constexpr int kViewBarId = 136;

    explicit CMainFrame(CZIVApp& app);
    ~CMainFrame() override;

    // OnCreate: the placement restored, the status bar, the three tool bars
    // with their button tables, the Project bar docked at the left, the bar
    // layout, the menu bar and the accelerators; the frame is ready for
    // documents. False when a bar could not be made.
    bool Create();
    // The first showing, in the show state the saved placement asked for.
    void ShowFirst();

    // The address that posts numeric messages to the frame from any thread:
    // WM_COMMAND (wParam the command id), 0x8077 (command-table entry wParam,
    // 1 to 130; others are swallowed) and WM_CLOSE.
    const std::shared_ptr<plat::MessagePort>& Port() const;

    // Commands go to the document, then to the router (the table from
    // menu and tool-bar ids to the command table, when one is plugged in),
    // then to the frame's own bar toggles, then to the application.
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override;
    void SetCommandRouter(plat::CommandTarget* router) { router_ = router; }

    // A document came, went or was renamed: the title and the menu follow
    // once the current message is done.
    void OnDocumentChanged();

    void SetPaneText(int paneId, const char* text);
    // The pane's text; empty for an unknown pane.
    std::string PaneText(int paneId) const;
    const plat::MenuPtr& ShownMenu() const;

    CPercentStatusBar* StatusBar() const { return statusBar_; }
    CProjectBar* ProjectBar() const { return projectBar_; }
    // File, Edit, View.
    CToolBarEx* ToolBar(int index) const;
    QMdiArea* Client() const { return client_; }

    // The placement into the settings (keepWindowPlacement on), or the
    // record emptied; and back.
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    // The bar layout and the Project bar's state into the settings
    // (keepBarStates on), and the layout back when its version matches.
    void SaveBars();
    void LoadBars();

    // Every tool bar's buttons from the command table.
    void UpdateToolbarButtons();
    // The cycling button of the entry steps on in each bar; only the first
    // bar with one posts its command.
    void CycleToolbarButton(int entry, bool post);

    // A child frame with a view of the kind in the pending slot (or the
    // kind's free slot); null when none could be made.
    CChildFrame* CreateViewFrame(int32_t kind);
    // Every child frame closed with its view.
    void CloseViewFrames();
    // Frames of slots 0 to 3 moved to their slots; those of other slots
    // closed, unless closeOthers is false.
    void ApplyDefaultLayout(bool closeOthers = true);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMessage(const plat::Message& message);
    void RefreshTitleAndMenu();
    bool CreateToolBars();
    QWidget* BarOfCommand(unsigned id) const;
    void KeepClientRect();
    void OnClientResized();
    // True while every view frame of slots 0 to 3 is at its quarter of the
    // client area last kept, and, unless ignoreOthers, no other frame is open.
    bool ShowsDefaultLayout(bool ignoreOthers) const;

    CZIVApp& app_;
    plat::MessageWindow* messages_ = nullptr;
    std::unique_ptr<plat::MenuBarBinding> menuBar_;
    CPercentStatusBar* statusBar_ = nullptr;
    CProjectBar* projectBar_ = nullptr;
    std::array<CToolBarEx*, 3> toolBars_{};
    // Shown in the Edit bar, which never owns what it shows.
    std::unique_ptr<CSnapBar> snapBar_;
    QMdiArea* client_ = nullptr;
    plat::CommandTarget* router_ = nullptr;
    uint32_t showCommand_ = 1;
    bool refreshPosted_ = false;
};

// The Project bar while the frame can take documents (from the end of its
// creation until it begins to go), else null: no view frame is made while
// it is null.
CProjectBar* FrameReady();
