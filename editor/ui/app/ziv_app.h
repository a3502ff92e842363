#pragma once
// CZIVApp: the editor's application object. It starts the editor in a fixed
// order (settings, program folder, resource folders, the editor part, the
// views' services and renderer plug-ins, the templates, the main window, the
// command line or the most recent file),
// answers the application's commands (New, Open, the recent files, About,
// Default Layout, Tutorial, Exit) and shuts the editor down, writing the
// settings only when start-up had finished. One level is open at a time:
// every New and Open closes the current one first.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/settings/settings_sections.h"
#include "editor/ui/app/settings_location.h"
#include "platform/os/profile_file.h"
#include "platform/os/recent_file_list.h"
#include "platform/ui/command_target.h"
#include "platform/ui/menu_model.h"

class CMainFrame;
class CZIVDoc;
class CZivMultiViewTemplate;

struct AppStartOptions {
    // The program file; its folder is the start folder, where ZIVS.DAT and
    // the settings lie. Empty: the running program.
    std::string programPath;
    // The command line after the program's name.
    std::vector<std::string> arguments;
};

class CZIVApp : public plat::CommandTarget {
public:
    explicit CZIVApp(AppStartOptions options = {});
    ~CZIVApp() override;
    CZIVApp(const CZIVApp&) = delete;
    CZIVApp& operator=(const CZIVApp&) = delete;

    // The one application object while it exists.
    static CZIVApp* Instance();

    // Start-up; false ends the program (ExitInstance still runs).
    bool InitInstance();
    // Shut-down; the exit status.
    int ExitInstance();
    // InitInstance, the message loop until the main window has closed,
    // ExitInstance. 1 when start-up failed, else ExitInstance's status
    // (kExitBuildFailed when the build "-build" asked for was refused or
    // wrote no compiled level; else kExitNoPicture when the picture
    // "-screenshot=" asked for could not be written). With both the build
    // comes first, then the picture.
    int Run();
    static constexpr int kExitNoPicture = 3;
    static constexpr int kExitBuildFailed = 4;

    // Closes the current level (asking first), lays the frames out anew and
    // opens the file, or makes a new level for a null path. The document, or
    // null (also when the user kept the current level).
    CZIVDoc* OpenDocumentFile(const char* path);
    // True when no document is active or the active one agreed to close and
    // was closed.
    bool CloseActiveDocument();
    // The common tail of New and Open.
    void AfterOpen(CZIVDoc* doc);
    // Reads the active level again from its file, dropping what was not
    // saved: the new document, or null.
    CZIVDoc* ReloadActiveDocument();
    // Reopens the most recent file (posted at start); a failed reopen
    // switches "Startup Recent" off and drops the entry.
    void ReopenRecentFile();

    // The renderer plug-ins of CRenderPrefs (the chooser when they cannot
    // be loaded) become the views' defaults; 0 ends the start-up.
    int LoadRendererPlugins();
    // New plug-ins for the 2-D views, the 3-D views or both (null: not
    // changed); 0 when no name was given.
    int SwitchRendererPlugins(const char* new2D, const char* new3D);

    // The program's folder, or the current folder when the program path has
    // none.
    std::string GetStartFolder() const;
    void RegisterTemplates();
    // The template of the view kind (1, 2, 4 or 8), else null.
    CZivMultiViewTemplate* GetTemplateForKind(int kind) const;
    static std::array<int, 4> GetViewKinds() { return {1, 2, 4, 8}; }
    // Slots 0 to 3 become the quarters of the main window's client area.
    static void ComputeDefaultLayout();
    // The quarter of the client area that the default layout gives slot 0 to 3.
    static RectRecord DefaultSlotRect(const RectRecord& client, int slot);
    void ResetLayout();

    // The main window is closing: the open level is asked and closed. False
    // (the window stays) when it refused.
    bool OnMainFrameClose();
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override;

    // The menu the main window shows: the active document's template menu,
    // else the frame's own.
    plat::MenuPtr ActiveMenu() const;
    // The recent files' menu texts, slot by slot.
    std::vector<std::string> RecentFileMenuTexts() const;

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    plat::RecentFileList& RecentFiles() { return recent_; }
    const plat::ProfileFile& Profile() const { return profile_; }
    const SettingsLocation& Settings() const { return settingsLocation_; }
    // Set once start-up has finished.
    bool Started() const { return started_; }

    // Command handlers.
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(unsigned id);
    void OnAppAbout();
    void OnAppExit();

private:
    void InstallHooks();
    void RemoveHooks();

    AppStartOptions options_;
    std::string startFolder_;
    // The picture "-screenshot=" asks for, named relative to the folder the
    // editor was started in.
    std::string picture_;
    // "-build": the opened level is built, then the editor ends.
    bool build_ = false;
    SettingsLocation settingsLocation_;
    plat::ProfileFile profile_;
    plat::RecentFileList recent_{4};
    plat::MenuPtr frameMenu_;
    std::vector<std::unique_ptr<CZivMultiViewTemplate>> templates_;
    std::unique_ptr<CMainFrame> mainFrame_;
    bool started_ = false;
    bool exited_ = false;
};

// The first argument that is no option ("-..."): the file to open, or empty.
std::string CommandLineFile(const std::vector<std::string>& arguments);
// The level opened at start when there is no recent file: the game's main
// script's name with the extension "lvx".
std::string DefaultLevelName();
