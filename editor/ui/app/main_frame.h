#pragma once
// CMainFrame: the editor's main window, in its least form: the menu bar (the
// active document's menu, or the frame's own), the status bar with its panes,
// the standard accelerators, and the numeric messages posted to it (commands,
// command-table entries, close). Commands go to the active document first,
// then to the application. Closing the window asks the open level, closes
// it and ends the program.

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/posted_message.h"

class CZIVApp;
class QLabel;

namespace plat {
class MenuBarBinding;
}

// The frame's private message that shows the document's title and menu anew.
inline constexpr unsigned kMsgRefreshFrame = 0x8078;
// Status-bar panes: the message pane, the status texts, position and
// selection.
inline constexpr int kPaneMessage = 0;

class CMainFrame : public QMainWindow, public plat::CommandTarget {
public:
    explicit CMainFrame(CZIVApp& app);
    ~CMainFrame() override;

    // Builds the menu bar, the status bar and the accelerators and installs
    // the frame's hooks; false when a part could not be made.
    bool Create();

    // The address that posts numeric messages to the frame from any thread:
    // WM_COMMAND (wParam the command id), 0x8077 (command-table entry wParam,
    // 1 to 130; others are swallowed) and WM_CLOSE.
    const std::shared_ptr<plat::MessagePort>& Port() const;

    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override;

    // A document came, went or was renamed: the title and the menu follow
    // once the current message is done.
    void OnDocumentChanged();

    void SetPaneText(int paneId, const char* text);
    // The pane's text; empty for an unknown pane.
    std::string PaneText(int paneId) const;
    const plat::MenuPtr& ShownMenu() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnMessage(const plat::Message& message);
    void RefreshTitleAndMenu();

    CZIVApp& app_;
    plat::MessageWindow* messages_ = nullptr;
    std::unique_ptr<plat::MenuBarBinding> menuBar_;
    std::map<int, QLabel*> panes_;
    bool refreshPosted_ = false;
};
