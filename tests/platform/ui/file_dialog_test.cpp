/*
 * Tests how file dialog requests map onto QFileDialog. Bar-separated filter strings become Qt name
 * filters, and a FileDialogRequest sets the mode, filter, folder, default suffix and overwrite
 * prompt. ChosenFiles turns the selection back into full paths. RunFileDialog asks an installed
 * answerer and trims its answer to one file unless the request is a multiselect open; with no
 * answerer on the offscreen platform it cancels.
 */
#include "platform/ui/file_dialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <filesystem>

#include "platform/ui/file_dialog_qt.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Pairs are split at single bars and end at the double bar. Patterns are split at semicolons with
// spaces trimmed, and a description with no pattern part gives no pair.
TEST(FileDialog, FiltersSplitIntoPairsAndQtNames) {
    const auto pairs =
        plat::ParseFileFilter("K5 Files (*.lvx)|*.lvx|Level Files (*.map *.qle)| *.qle ; *.map ||");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].description, "Level Files (*.map *.qle)");
    EXPECT_EQ(pairs[1].patterns, (std::vector<std::string>{"*.qle", "*.map"}));
    // The parentheses of the description give way to the real patterns.
    EXPECT_EQ(plat::QtNameFilter(pairs[1]), "Level Files (*.qle *.map)");
    // A description without parentheses keeps its text and gets the patterns added in parentheses.
    EXPECT_EQ(plat::QtNameFilters("*.exe *.com|*.exe;*.com||"),
              (std::vector<std::string>{"*.exe *.com (*.exe *.com)"}));
    EXPECT_TRUE(plat::ParseFileFilter("").empty());
    EXPECT_TRUE(plat::ParseFileFilter("No patterns||").empty());
}

TEST(FileDialog, RequestsBecomeQtDialogs) {
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "Levels" / "Town");
    testing_support::WriteText((dir.path() / "Levels" / "Town" / "town.lvx").string(), "level");

    plat::FileDialogRequest open;
    open.filter = "K5 Files (*.lvx)|*.lvx|All Files (*.*)|*.*||";
    // Counts from 1, so 2 selects All Files.
    open.filterIndex = 2;
    // The folder is given with a backslash and in the wrong case; it must still resolve to the
    // Levels/Town folder on disk.
    open.initialFolder = dir.path().string() + "\\levels\\TOWN";  // either separator, any case
    open.flags = plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::ConfigureQtFileDialog(dialog, open);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"K5 Files (*.lvx)", "All Files (*.*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), (dir.path() / "Levels" / "Town").string());
    dialog.selectFile("town.lvx");
    // The selected name comes back joined to the dialog's folder as a full path.
    EXPECT_EQ(plat::ChosenFiles(dialog, open),
              (std::vector<std::string>{(dir.path() / "Levels" / "Town" / "town.lvx").string()}));

    open.flags |= plat::OFN_ALLOWMULTISELECT;
    plat::ConfigureQtFileDialog(dialog, open);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);

    plat::FileDialogRequest save;
    save.save = true;
    save.fileName = "new.lvx";
    save.defaultExtension = "lvx";
    save.initialFolder = (dir.path() / "Levels").string();
    QFileDialog saveDialog;
    saveDialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::ConfigureQtFileDialog(saveDialog, save);
    EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog.fileMode(), QFileDialog::AnyFile);
    // Without OFN_OVERWRITEPROMPT, Qt is told not to confirm overwrites; setting the flag below
    // brings the prompt back.
    EXPECT_TRUE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog.defaultSuffix(), QStringLiteral("lvx"));
    save.flags = plat::OFN_OVERWRITEPROMPT;
    plat::ConfigureQtFileDialog(saveDialog, save);
    EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The proposed fileName counts as the choice, placed in the initial folder.
    EXPECT_EQ(plat::ChosenFiles(saveDialog, save),
              (std::vector<std::string>{(dir.path() / "Levels" / "new.lvx").string()}));
}

TEST(FileDialog, AnswerersChooseAndOffscreenCancels) {
    plat::FileDialogRequest single;
    {
        plat::ScopedFileDialogAnswerer answer([](const plat::FileDialogRequest&) {
            return std::vector<std::string>{"/a", "/b"};
        });
        // A single-select open request keeps only the answerer's first name.
        EXPECT_EQ(plat::RunFileDialog(single), (std::vector<std::string>{"/a"}));
        plat::FileDialogRequest multi;
        multi.flags = plat::OFN_ALLOWMULTISELECT;
        EXPECT_EQ(plat::RunFileDialog(multi), (std::vector<std::string>{"/a", "/b"}));
        multi.save = true;  // a save dialog chooses one file
        EXPECT_EQ(plat::RunFileDialog(multi), (std::vector<std::string>{"/a"}));
    }
    // Nobody can choose on the offscreen platform: Cancel.
    EXPECT_TRUE(plat::RunFileDialog(single).empty());
}

// A name typed without extension in a save dialog gets the default one, as
// the dialog itself gives it; names with one, and open dialogs, stay.
TEST(FileDialog, ASaveDialogGivesANameWithoutExtensionTheDefaultOne) {
    std::vector<std::string> typed;
    plat::ScopedFileDialogAnswerer answer([&](const plat::FileDialogRequest&) { return typed; });
    plat::FileDialogRequest save;
    save.save = true;
    save.defaultExtension = "lvx";
    // Only a name with no extension gets one. A dot in a folder name does not count, and an
    // existing extension stays whatever it is and however it is cased.
    for (const auto& [given, chosen] :
         std::vector<std::pair<std::string, std::string>>{{"/maps/mylevel", "/maps/mylevel.lvx"},
                                                          {"/maps.old/mylevel", "/maps.old/mylevel.lvx"},
                                                          {"/maps/castle.$$m", "/maps/castle.$$m"},
                                                          {"/maps/Castle.LVX", "/maps/Castle.LVX"}}) {
        typed = {given};
        EXPECT_EQ(plat::RunFileDialog(save), (std::vector<std::string>{chosen})) << given;
    }
    typed = {"/maps/mylevel"};
    save.defaultExtension.clear();
    // With no default extension, the typed name is kept as it is.
    EXPECT_EQ(plat::RunFileDialog(save), typed);
    plat::FileDialogRequest open;
    open.defaultExtension = "lvx";
    // An open request leaves a name without an extension unchanged.
    EXPECT_EQ(plat::RunFileDialog(open), typed);
}

// Qt shows names that are not UTF-8 with replacement characters and hands
// them back so; the choice is the file on disk the shown name stands for.
// Where two names look alike, the one the dialog proposed is it; a new name
// keeps the bytes proposed.
TEST(FileDialog, ANameThatIsNotUtf8IsChosenAsTheFileItStandsFor) {
    testing_support::TempDir dir;
    const fs::path folder = dir.path() / "maps";
    fs::create_directories(folder);
    // The name on disk is not UTF-8, so Qt can show it only with replacement characters.
    testing_support::WriteText((folder / "latin_\xe9.lvx").string(), "level");
    plat::FileDialogRequest save;
    save.save = true;
    save.flags = plat::OFN_OVERWRITEPROMPT;
    save.initialFolder = folder.string();
    save.fileName = "latin_\xe9.lvx";
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::ConfigureQtFileDialog(dialog, save);
    // The choice is the real file's bytes, not the replacement-character text Qt hands back.
    EXPECT_EQ(plat::ChosenFiles(dialog, save),
              (std::vector<std::string>{(folder / "latin_\xe9.lvx").string()}));

    // A second file whose name differs in one non-UTF-8 byte looks the same in Qt; the proposed
    // name still decides which file is meant.
    testing_support::WriteText((folder / "latin_\xe8.lvx").string(), "look-alike");
    EXPECT_EQ(plat::ChosenFiles(dialog, save),
              (std::vector<std::string>{(folder / "latin_\xe9.lvx").string()}));
    // A name not yet on disk keeps the bytes that were proposed.
    save.fileName = "new_\xe9.lvx";
    plat::ConfigureQtFileDialog(dialog, save);
    EXPECT_EQ(plat::ChosenFiles(dialog, save),
              (std::vector<std::string>{(folder / "new_\xe9.lvx").string()}));
    // A name typed in UTF-8 is taken as typed.
    dialog.selectFile(QString::fromUtf8("caf\xc3\xa9.lvx"));
    EXPECT_EQ(plat::ChosenFiles(dialog, save),
              (std::vector<std::string>{(folder / "caf\xc3\xa9.lvx").string()}));
}

}  // namespace
