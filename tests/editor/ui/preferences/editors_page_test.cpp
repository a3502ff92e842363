// The Editors page: one line per file type; the mode of the line chosen by
// its radio buttons; the program the desktop associates with the extension
// shown read-only; a program and command of the user's own, chosen or
// typed, reaching the file-type table at Apply and at OK (not at Cancel);
// and the programs started from it as argument lists.

#include "editor/ui/preferences/editors_page.h"

#include <sys/stat.h>

#include <QLineEdit>
#include <QListWidget>
#include <filesystem>

#include "editor/document/resources/replace_file_arg.h"
#include "editor/document/settings/settings_sections.h"
#include "platform/ui/file_dialog.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using namespace prefs_test;

namespace {

// Positions in the file list of the rows the tests use, matching the line order checked in the
// first test.
enum Row { kSkr = 0, kPcx = 1, kMdl = 6, kHmp = 7, kWav = 8, kLvx = 11 };

// Builds one program record by copying both texts into its settings fields.
ProgramCommand Record(const char* program, const char* command) {
    ProgramCommand record;
    CopySettingsText(record.program, program);
    CopySettingsText(record.command, command);
    return record;
}

// The table as start-up leaves it: scripts in a text editor, models and
// terrains in the model editor, no program for the other rows.
void StartUpAssociations() {
    // A row's program field indexes this vector: 0 is the text editor and 1 is the model editor.
    gProgramCommands = {Record("notepad.exe", "\"%1\""), Record("/ziv/hask.exe", "\"%1\"")};
    // Every row is first set to -1, meaning no program, so only the three assignments below stand.
    for (int i = 0; i < CountFileTypeRows(); ++i) gFileTypes[static_cast<size_t>(i)].program = -1;
    gFileTypes[kSkr].program = 0;
    // Models and terrains share record 1.
    gFileTypes[kMdl].program = gFileTypes[kHmp].program = 1;
}

class EditorsPageTest : public PrefsTest {
protected:
    // Builds a private desktop under the temp folder. The XDG directories point there, and the
    // system dirs point to a "none" folder that is never created, so only the files written here
    // are found.
    void SetUp() override {
        PrefsTest::SetUp();
        // A desktop of our own that knows a player for wave files only.
        namespace fs = std::filesystem;
        for (const char* folder : {"cfg", "data/applications", "data/mime", "bin"})
            fs::create_directories(dir.path() / folder);
        env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
        env.Set("XDG_DATA_HOME", dir.file("data"));
        env.Set("XDG_CONFIG_DIRS", dir.file("none"));
        env.Set("XDG_DATA_DIRS", dir.file("none"));
        // PATH holds only the temp bin folder, so the desktop entry's "player" resolves to
        // dir/bin/player.
        env.Set("PATH", dir.file("bin"));
        testing_support::WriteText(dir.file("bin/player"), "#!/bin/sh\n");
        // Marks the script executable so the PATH lookup can find it as a program.
        chmod(dir.file("bin/player").c_str(), 0755);
        StartUpAssociations();
        // The mime globs give .wav and .pcx a type, but only audio/x-wav gets a program below;
        // .bmp has no type at all.
        testing_support::WriteText(dir.file("data/mime/globs2"),
                                   "50:audio/x-wav:*.wav\n50:image/x-pcx:*.pcx\n");
        // The entry's Exec line "player --queue %f" shows on the page as program dir/bin/player
        // with command --queue "%1".
        testing_support::WriteText(dir.file("data/applications/player.desktop"),
                                   "[Desktop Entry]\nType=Application\nName=Player\nExec=player --queue %f\n"
                                   "MimeType=audio/x-wav;\n");
    }
    // Opens the dialog and then switches to the Editors tab.
    void OpenOnEditors() {
        Open();
        ShowTab(CPreferencesDlg::kEditors);
    }
    CEditorsPage& Page() { return dialog->EditorsPage(); }
    QWidget* List() { return Page().GetDlgItem(CEditorsPage::kFileList); }
    // Radio states in the order system default, user defined, not executable.
    std::vector<int> Radios() {
        return {Checked(&Page(), CEditorsPage::kSystemDefault), Checked(&Page(), CEditorsPage::kUserDefined),
                Checked(&Page(), CEditorsPage::kNotExecutable)};
    }
    bool ReadOnly(int id) { return qobject_cast<QLineEdit*>(Page().GetDlgItem(id))->isReadOnly(); }
    // Types like a user would: focus, select all, delete, then key in the text. The edit's change
    // handlers therefore run as they do for real input.
    void Type(int id, const std::string& text) {
        auto* edit = qobject_cast<QLineEdit*>(Page().GetDlgItem(id));
        edit->setFocus();
        edit->selectAll();
        Key(edit, Qt::Key_Delete);
        testing_support::TypeText(edit, QString::fromStdString(text));
        PumpEvents();
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv env;
};

}  // namespace

// Checks the list lines and that nothing is editable before a row is chosen.
TEST_F(EditorsPageTest, OneLinePerFileTypeAndNothingChosen) {
    OpenOnEditors();
    const std::vector<std::string> lines = {
        ".skr     [script files]",  ".pcx     [picture files]", ".bmp     [picture files]",
        ".tga     [picture files]", ".$$w     [wad files]",     ".wad     [wad files]",
        ".mdl     [model file]",    ".hmp     [terrain files]", ".wav     [sound files]",
        ".ogg     [sound files]",   ".lvc     [level files]",   ".lvx     [world files]",
        ".qle     [world files]",   ".map     [map files]",     ".$$m     [map files]"};
    auto* list = qobject_cast<QListWidget*>(List());
    ASSERT_EQ(list->count(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(plat::ListBox_GetText(list, i), lines[static_cast<size_t>(i)]);
    // With no row chosen, no radio is set.
    EXPECT_EQ(Radios(), (std::vector<int>{0, 0, 0}));
    for (int id : {CEditorsPage::kSystemDefault, CEditorsPage::kOpenWithLabel, CEditorsPage::kProgramEdit,
                   CEditorsPage::kChooseProgram, CEditorsPage::kCommandEdit})
        EXPECT_FALSE(Enabled(&Page(), id)) << id;
    // Rows of mode 4 cannot be changed here.
    ClickRow(List(), kLvx);
    // The mode-4 row can still be selected even though its radios stay clear and its edits are
    // disabled.
    EXPECT_EQ(Page().SelectedRow(), kLvx);
    EXPECT_EQ(Radios(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(Enabled(&Page(), CEditorsPage::kUserDefined));
    EXPECT_FALSE(Enabled(&Page(), CEditorsPage::kCommandEdit));
}

TEST_F(EditorsPageTest, SystemDefaultShowsTheDesktopsProgramReadOnly) {
    OpenOnEditors();
    // The wave row starts in registered mode, so the system-default radio is set and the desktop's
    // program is shown.
    ClickRow(List(), kWav);
    EXPECT_EQ(Radios(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Text(&Page(), CEditorsPage::kProgramEdit), dir.file("bin/player"));
    // The desktop's %f appears as a quoted %1.
    EXPECT_EQ(Text(&Page(), CEditorsPage::kCommandEdit), "--queue \"%1\"");
    EXPECT_TRUE(ReadOnly(CEditorsPage::kProgramEdit));
    EXPECT_TRUE(Enabled(&Page(), CEditorsPage::kCommandEdit));
    // Choosing a program is disabled in system-default mode.
    EXPECT_FALSE(Enabled(&Page(), CEditorsPage::kChooseProgram));
    // A type the desktop has no program for: empty edits.
    ClickRow(List(), 2);  // .bmp
    EXPECT_EQ(Radios(), (std::vector<int>{1, 0, 0}));
    // .bmp has no program on this desktop, so both edits stay empty.
    EXPECT_EQ(Text(&Page(), CEditorsPage::kProgramEdit), "");
    EXPECT_EQ(Text(&Page(), CEditorsPage::kCommandEdit), "");
}

TEST_F(EditorsPageTest, AUserProgramReachesTheTableAtApplyAndOpensFilesAsOneArgument) {
    OpenOnEditors();
    // The script row points at record 0, so it shows user defined with the text editor.
    ClickRow(List(), kSkr);
    EXPECT_EQ(Radios(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Text(&Page(), CEditorsPage::kProgramEdit), "notepad.exe");
    EXPECT_EQ(Text(&Page(), CEditorsPage::kCommandEdit), "\"%1\"");
    EXPECT_FALSE(ReadOnly(CEditorsPage::kProgramEdit));
    Type(CEditorsPage::kProgramEdit, "/opt/my editor/ed");
    Type(CEditorsPage::kCommandEdit, "-w \"%1\"");
    // The wave row switched to a program of the user's own too.
    ClickRow(List(), kWav);
    // Switching the wave row to a user program enables the choose button.
    Click(&Page(), CEditorsPage::kUserDefined);
    EXPECT_EQ(Radios(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(Enabled(&Page(), CEditorsPage::kChooseProgram));
    // The wave row gets the same program and command as the script row.
    Type(CEditorsPage::kProgramEdit, "/opt/my editor/ed");
    Type(CEditorsPage::kCommandEdit, "-w \"%1\"");
    // The global table is untouched until Apply.
    EXPECT_EQ(gFileTypes[kWav].mode, kOpenRegistered) << "nothing before Apply";
    EXPECT_STREQ(gProgramCommands[0].program, "notepad.exe");
    Click(dialog.get(), CPreferencesDlg::kApplyButton);
    // The script and wave rows end up sharing record 0, which now holds the typed program. The
    // table stays at two records, and the model row keeps record 1.
    ASSERT_EQ(gProgramCommands.size(), 2u) << "equal records are shared";
    EXPECT_EQ(gFileTypes[kSkr].program, 0);
    EXPECT_EQ(gFileTypes[kWav].mode, kOpenUserProgram);
    EXPECT_EQ(gFileTypes[kWav].program, 0);
    EXPECT_EQ(gFileTypes[kMdl].program, 1);
    EXPECT_STREQ(gProgramCommands[1].program, "/ziv/hask.exe");
    // The file name holds spaces, quotes, an apostrophe and $(x). It comes back as a single
    // argument, unexpanded, and the quotes around %1 are not kept.
    const std::string file = "/levels/it's \"new\" $(x).skr";
    EXPECT_EQ(ProgramCommandArguments(gProgramCommands[0], file.c_str()),
              (std::vector<std::string>{"/opt/my editor/ed", "-w", file}));
    // Cancel after Apply does not undo what Apply wrote.
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(gFileTypes[kWav].mode, kOpenUserProgram) << "applied changes stay after Cancel";
}

TEST_F(EditorsPageTest, OkKeepsTheChangesAndCancelDropsThem) {
    // Runs the same edit once with Cancel and once with OK.
    for (int button : {plat::IDCANCEL, plat::IDOK}) {
        SCOPED_TRACE(button);
        ResetPreferencesState();
        // The associations are rebuilt after the reset, so each pass starts from the same table.
        StartUpAssociations();
        OpenOnEditors();
        ClickRow(List(), kPcx);
        Click(&Page(), CEditorsPage::kNotExecutable);
        EXPECT_EQ(Radios(), (std::vector<int>{0, 0, 1}));
        // Not executable leaves the program edit empty.
        EXPECT_EQ(Text(&Page(), CEditorsPage::kProgramEdit), "");
        Click(dialog.get(), button);
        // OK stores kOpenNothing; Cancel leaves the row's starting kOpenRegistered.
        EXPECT_EQ(gFileTypes[kPcx].mode, button == plat::IDOK ? kOpenNothing : kOpenRegistered);
        dialog.reset();
    }
}

// The choose button takes the first path the file dialog returns.
TEST_F(EditorsPageTest, TheChooseButtonTakesAProgramFile) {
    OpenOnEditors();
    ClickRow(List(), kSkr);
    std::vector<plat::FileDialogRequest> requests;
    plat::ScopedFileDialogAnswerer files([&](const plat::FileDialogRequest& request) {
        requests.push_back(request);
        return std::vector<std::string>{dir.file("bin/player")};
    });
    Click(&Page(), CEditorsPage::kChooseProgram);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(Text(&Page(), CEditorsPage::kProgramEdit), dir.file("bin/player"));
    // The page's own rows and programs already hold the chosen file before OK; the global table
    // changes only at OK.
    EXPECT_STREQ(Page().Programs()[static_cast<size_t>(Page().Rows()[kSkr].program)].program,
                 dir.file("bin/player").c_str());
    Click(dialog.get(), plat::IDOK);
    // Record 0 is replaced rather than a new one added, and its command is kept.
    ASSERT_EQ(gProgramCommands.size(), 2u);
    EXPECT_STREQ(gProgramCommands[0].program, dir.file("bin/player").c_str());
    EXPECT_STREQ(gProgramCommands[0].command, "\"%1\"");
}
