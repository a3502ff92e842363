#include "editor/ui/app/ziv_app.h"

#include <QApplication>
#include <QTimer>

#include "editor/document/app_hooks.h"
#include "editor/document/command_ui.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/editor_startup.h"
#include "editor/document/game_names.h"
#include "editor/document/resources/action_chooser.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/startup_resources.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/app/about_dialog.h"
#include "editor/ui/app/add_menu_wiring.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/app_menus.h"
#include "editor/ui/app/command_wiring.h"
#include "editor/ui/app/doc_template.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/script_build.h"
#include "editor/ui/app/window_picture.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/shared_image_lists.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/dialogs/choose_action_dlg.h"
#include "editor/ui/preferences/preferences_dlg.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/renderer_startup.h"
#include "editor/ui/views/view_services.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"
#include "library/file.h"
#include "library/file_name.h"
#include "platform/os/config_paths.h"
#include "platform/os/path_syntax.h"
#include "platform/ui/posted_message.h"
#include "platform/ui/termination.h"

namespace {

CZIVApp* gApp = nullptr;

constexpr const char kProfileName[] = "ZIV";

struct AppCommands {
    static void New(CZIVApp& app, unsigned) { app.OnFileNew(); }
    static void Open(CZIVApp& app, unsigned) { app.OnFileOpen(); }
    static void Recent(CZIVApp& app, unsigned id) { app.OnOpenRecentFile(id); }
    static void UpdateRecent(CZIVApp& app, plat::CmdUI& ui) {
        ui.Enable(!app.RecentFiles()[int(ui.id() - kCmdFileMru1)].empty());
    }
    static void About(CZIVApp& app, unsigned) { app.OnAppAbout(); }
    static void Exit(CZIVApp& app, unsigned) { app.OnAppExit(); }
    static void DefaultLayout(CZIVApp& app, unsigned) { app.ResetLayout(); }
    static void UpdateDefaultLayout(CZIVApp&, plat::CmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); }
    static void Tutorial(CZIVApp&, unsigned) { ExecuteCommand(kTutorialCommand); }
    static void UpdateTutorial(CZIVApp&, plat::CmdUI& ui) { UpdateCommandUI(ui, kTutorialCommand); }
    static void Reopen(CZIVApp& app, unsigned) { app.ReopenRecentFile(); }
    static void Reload(CZIVApp& app, unsigned) { app.ReloadActiveDocument(); }
    // With a document open the document's handler (command 10) takes it.
    static void Preferences(CZIVApp&, unsigned) { ShowPreferences(QApplication::activeWindow()); }
};

// New and Open come first: the framework's own would never run.
const plat::CommandMapEntry<CZIVApp> kAppCommands[] = {
    {kCmdFileNew, kCmdFileNew, &AppCommands::New, nullptr},
    {kCmdFileOpen, kCmdFileOpen, &AppCommands::Open, nullptr},
    {kCmdAppAbout, kCmdAppAbout, &AppCommands::About, nullptr},
    {kCmdDefaultLayout, kCmdDefaultLayout, &AppCommands::DefaultLayout, &AppCommands::UpdateDefaultLayout},
    {kCmdTutorial, kCmdTutorial, &AppCommands::Tutorial, &AppCommands::UpdateTutorial},
    {kCmdPreferences, kCmdPreferences, &AppCommands::Preferences, nullptr},
    {kCmdReopenRecent, kCmdReopenRecent, &AppCommands::Reopen, nullptr},
    {kCmdReloadLevel, kCmdReloadLevel, &AppCommands::Reload, nullptr},
    {kCmdFileMru1, kCmdFileMruLast, &AppCommands::Recent, &AppCommands::UpdateRecent},
    {kCmdAppExit, kCmdAppExit, &AppCommands::Exit, nullptr},
};

// The application's side of the document core.
void AddRecent(const char* path) {
    if (gApp) gApp->RecentFiles().Add(path);
}

CZIVDoc* ActiveDocument() {
    return gApp && gApp->MainFrame() ? ZivDocument() : nullptr;
}

void DocumentChanged() {
    if (gApp && gApp->MainFrame()) gApp->MainFrame()->OnDocumentChanged();
}

plat::MenuPtr TemplateMenu(int kind) {
    CZivMultiViewTemplate* t = gApp ? gApp->GetTemplateForKind(kind) : nullptr;
    return t ? t->Menu() : nullptr;
}

// Posted: the reload closes the document that asks for it.
void ReloadDocument() {
    if (gApp && gApp->MainFrame()) gApp->MainFrame()->Port()->Post(plat::WM_COMMAND, kCmdReloadLevel);
}

}  // namespace

std::string CommandLineFile(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument[0] != '-') return argument;
    return {};
}

std::string DefaultLevelName() {
    fname_t name(GetDefaultScriptName());
    name.SetExt("lvx");
    return name.GetFullPath();
}

CZIVApp::CZIVApp(AppStartOptions options) : options_(std::move(options)) {
    gApp = this;
}

CZIVApp::~CZIVApp() {
    if (!exited_) ExitInstance();
    if (gApp == this) gApp = nullptr;
}

CZIVApp* CZIVApp::Instance() {
    return gApp;
}

std::string CZIVApp::GetStartFolder() const {
    const std::string program = options_.programPath.empty() ? plat::ProgramPath() : options_.programPath;
    const size_t cut = program.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? plat::CurrentDirectory() : program.substr(0, cut);
    if (folder.empty()) folder = "/";
    if (folder.size() > 259) folder.resize(259);
    return folder;
}

// Start-up, in this order: the shared image lists; the start folder becomes
// the current folder; the settings are read; the folders back to their
// defaults except the work folder, the program folder set; the resource
// folders with the data archive and the options file (no editor without the
// archive); the editor part; the three-button box and the action chooser;
// the views' services and the renderer plug-ins (no editor without them);
// the profile with four recent files; the four document templates; the
// custom controls; the main window;
// then the command line: a named file is opened (a failure is told; the
// editor starts without a level, unless a build or picture was asked for),
// or, with "Startup Recent" on, the most recent file is reopened once the
// window shows (the default level when there is none). The window shows, and
// start-up has finished.
bool CZIVApp::InitInstance() {
    // A file named on the command line is relative to the folder the editor
    // was started in, which the start folder replaces below.
    std::string file = CommandLineFile(options_.arguments);
    if (!file.empty()) file = file_t::AbsPath(file.c_str());
    picture_ = ScreenshotOption(options_.arguments);
    if (!picture_.empty()) picture_ = file_t::AbsPath(picture_.c_str());
    build_ = BuildOption(options_.arguments);
    // Every step may have to say why it failed.
    InstallMessageBoxServices();
    CreateSharedImageLists();
    startFolder_ = GetStartFolder();
    searchpath::ChangeDirectory(startFolder_.c_str());

    settingsLocation_ = FindSettingsLocation(startFolder_);
    CopySettingsText(theSettings.fileName, settingsLocation_.loadPath.c_str());
    theSettings.Load();

    CFolderPrefs& folders = theSettings.folders;
    char workFolder[kSettingsPathSize];
    CopySettingsText(workFolder, folders.workFolder);
    folders.SetDefaults();
    CopySettingsText(folders.programFolder, startFolder_.c_str());
    CopySettingsText(folders.workFolder, workFolder);

    if (!InitResourceFolders()) return false;

    EditorStartup();
    InstallChoiceBox();
    InstallChooseActionDialog();
    InstallCommandWiring();
    InstallAddMenuWiring();
    InstallViewServices();
    if (!LoadRendererPlugins()) return false;

    profile_.setPath(plat::ProfileFile::PathFor(kProfileKey, kProfileName));
    profile_.Load();
    recent_.ReadList(profile_);

    RegisterTemplates();
    RegisterCustomControls(0xFF);
    InstallHooks();

    mainFrame_ = std::make_unique<CMainFrame>(*this);
    if (!mainFrame_->Create()) return false;

    bool deferred = false;
    if (file.empty()) {
        if (gSettings.editor.startupRecent) {
            if (!recent_[0].empty())
                deferred = true;
            else
                OpenDocumentFile(DefaultLevelName().c_str());
        }
    } else if (!OpenDocumentFile(file.c_str()) && (build_ || !picture_.empty())) {
        // A file that does not open has said why. A scripted build or
        // picture has nothing to work on and ends; otherwise the editor
        // stays, without a level, as after a failed Open.
        return false;
    }

    mainFrame_->ShowFirst();
    started_ = true;
    if (deferred) mainFrame_->Port()->Post(plat::WM_COMMAND, kCmdReopenRecent);
    return true;
}

// Shut-down: once the level and the windows are gone the renderer plug-ins
// are released; the editor part ends; the settings are written (from the
// program folder) only when start-up had finished, so a failed start never
// overwrites them; the resource folders and the data archive are closed; the
// recent files go into the profile.
int CZIVApp::ExitInstance() {
    if (exited_) return 0;
    exited_ = true;
    // A level still open (the loop ended without the window's close) goes
    // without being asked.
    if (CZIVDoc* doc = ZivDocument()) doc->OnCloseDocument();
    mainFrame_.reset();
    ReleaseRendererPlugins();
    gRendererProgramInstance = nullptr;
    EditorShutdown();
    if (started_) {
        searchpath::ChangeDirectory(startFolder_.c_str());
        const fname_t target(settingsLocation_.savePath.c_str());
        if (target.GetDirLen() > 0)
            plat::MakeFolderPath(std::string(settingsLocation_.savePath, 0, size_t(target.GetDirLen())));
        CopySettingsText(theSettings.fileName, settingsLocation_.savePath.c_str());
        theSettings.Save();
    }
    ClearResourceFolders();
    if (started_) {
        recent_.WriteList(profile_);
        profile_.Save();
    }
    ClearSharedImageLists();
    RemoveCommandWiring();
    RemoveAddMenuWiring();
    RemoveHooks();
    return 0;
}

int CZIVApp::Run() {
    if (!InitInstance()) {
        ExitInstance();
        return 1;
    }
    // A script's build and picture: once the loop runs the level is built
    // and the editor waits for the compiler (serving events meanwhile); then
    // the picture is taken and the editor closes as through its close box.
    bool buildFailed = false;
    bool pictureFailed = false;
    const auto finish = [this, &pictureFailed] {
        if (!picture_.empty()) pictureFailed = !SaveWindowPicture(mainFrame_.get(), picture_);
        mainFrame_->close();
    };
    if (build_)
        QTimer::singleShot(0, mainFrame_.get(), [this, &buildFailed, &finish] {
            StartScriptBuild(mainFrame_.get(), [&buildFailed, &finish](bool written) {
                buildFailed = !written;
                finish();
            });
        });
    else if (!picture_.empty())
        QTimer::singleShot(0, mainFrame_.get(), finish);
    QApplication::exec();
    const int status = ExitInstance();
    if (status != 0) return status;
    if (buildFailed) return kExitBuildFailed;
    return pictureFailed ? kExitNoPicture : 0;
}

int CZIVApp::LoadRendererPlugins() {
    gRendererProgramInstance = this;
    return ::LoadRendererPlugins();
}

int CZIVApp::SwitchRendererPlugins(const char* new2D, const char* new3D) {
    return ::SwitchRendererPlugins(new2D, new3D);
}

void CZIVApp::InstallHooks() {
    AppHooks.addToRecentFileList = &AddRecent;
    AppHooks.activeDocument = &ActiveDocument;
    AppHooks.documentChanged = &DocumentChanged;
    AppHooks.templateMenu = &TemplateMenu;
    AppHooks.reloadDocument = &ReloadDocument;
}

void CZIVApp::RemoveHooks() {
    AppHooks = AppHookSet();
    SetButtonBoxRunner(nullptr);
    SetActionChooserRunner(nullptr);
}

void CZIVApp::RegisterTemplates() {
    templates_.clear();
    frameMenu_ = MakeFrameMenu();
    // Top, front, side, 3-D: the order of the default layout's slots.
    for (int kind : {1, 4, 2, 8})
        templates_.push_back(std::make_unique<CZivMultiViewTemplate>(kind, MakeDocumentMenu()));
}

CZivMultiViewTemplate* CZIVApp::GetTemplateForKind(int kind) const {
    for (const auto& t : templates_)
        if (t->Kind() == kind) return t.get();
    return nullptr;
}

RectRecord CZIVApp::DefaultSlotRect(const RectRecord& client, int slot) {
    const int32_t w = client.right, h = client.bottom;
    const int32_t w2 = w / 2, h2 = h / 2;
    switch (slot) {
        case 0:
            return RectRecord{0, 0, w2, h2};
        case 1:
            return RectRecord{0, h2, w2, h};
        case 2:
            return RectRecord{w2, h2, w, h};
        default:
            return RectRecord{w2, 0, w, h2};
    }
}

void CZIVApp::ComputeDefaultLayout() {
    auto& slots = gSettings.viewState.slots;
    for (int i = 0; i < 4; ++i) {
        const RectRecord r = DefaultSlotRect(theSettings.mainWindow.clientRect, i);
        slots[size_t(i)].left = r.left;
        slots[size_t(i)].top = r.top;
        slots[size_t(i)].right = r.right;
        slots[size_t(i)].bottom = r.bottom;
    }
}

void CZIVApp::ResetLayout() {
    ComputeDefaultLayout();
    if (mainFrame_) mainFrame_->ApplyDefaultLayout();
}

bool CZIVApp::CloseActiveDocument() {
    CZIVDoc* doc = GetActiveDocument();
    if (!doc) return true;
    if (!doc->SaveModified()) return false;
    doc->OnCloseDocument();
    return true;
}

CZIVDoc* CZIVApp::OpenDocumentFile(const char* path) {
    if (!CloseActiveDocument()) return nullptr;
    CViewStatePrefs& views = gSettings.viewState;
    views.SetDefaults();
    ComputeDefaultLayout();
    CZivMultiViewTemplate* t = GetTemplateForKind(views.slots[0].kind);
    views.pendingSlot = 0;
    CZIVDoc* doc = nullptr;
    if (t) {
        if (path) {
            std::string name = path;
            doc = t->OpenDocumentFile(&name);
        } else {
            doc = t->OpenDocumentFile(nullptr);
        }
    }
    AfterOpen(doc);
    return doc;
}

void CZIVApp::AfterOpen(CZIVDoc* doc) {
    CViewStatePrefs& views = gSettings.viewState;
    views.pendingSlot = -1;
    views.slotCount = views.openCount;
    if (doc) {
        doc->CompleteLoad();
        UpdateAllCommands();
    }
    NotifyDocumentChanged();
}

void CZIVApp::ReopenRecentFile() {
    if (GetActiveDocument()) return;
    if (!gSettings.editor.startupRecent || recent_[0].empty()) return;
    const std::string path = recent_[0];
    if (!OpenDocumentFile(path.c_str())) {
        gSettings.editor.startupRecent = 0;
        recent_.Remove(0);
    }
}

CZIVDoc* CZIVApp::ReloadActiveDocument() {
    CZIVDoc* doc = GetActiveDocument();
    if (!doc || doc->GetPathName().empty()) return nullptr;
    const std::string path = doc->GetPathName();
    // The file replaces the level as it is here, so the level is not offered
    // for saving (nor its side file written over one that came with the
    // file); changed WAD files are still asked about.
    doc->AskSaveModifiedWads();
    doc->OnCloseDocument();
    return OpenDocumentFile(path.c_str());
}

bool CZIVApp::OnMainFrameClose() {
    return CloseActiveDocument();
}

bool CZIVApp::OnCmdMsg(unsigned id, plat::CmdUI* ui) {
    return plat::DispatchCommandMap(*this, kAppCommands, id, ui);
}

plat::MenuPtr CZIVApp::ActiveMenu() const {
    if (ZivDocument()) {
        if (CZivMultiViewTemplate* t = GetTemplateForKind(gSettings.viewState.slots[0].kind))
            return t->Menu();
    }
    return frameMenu_;
}

std::vector<std::string> CZIVApp::RecentFileMenuTexts() const {
    std::vector<std::string> texts;
    const std::string current = plat::CurrentDirectory();
    for (int i = 0; i < recent_.size(); ++i) texts.push_back(recent_.MenuText(i, current));
    return texts;
}

void CZIVApp::OnFileNew() {
    OpenDocumentFile(nullptr);
}

void CZIVApp::OnFileOpen() {
    const std::string path = FileOpenDialog(kFileKindLevels, nullptr);
    if (!path.empty()) OpenDocumentFile(path.c_str());
}

void CZIVApp::OnOpenRecentFile(unsigned id) {
    const int slot = int(id - kCmdFileMru1);
    const std::string path = recent_[slot];
    if (path.empty()) return;
    // The framework drops an entry that no longer opens.
    if (!OpenDocumentFile(path.c_str()) && !GetActiveDocument()) recent_.Remove(slot);
}

void CZIVApp::OnAppAbout() {
    CAboutDlg about(mainFrame_.get());
    about.DoModal();
}

void CZIVApp::OnAppExit() {
    if (mainFrame_) mainFrame_->close();
}
