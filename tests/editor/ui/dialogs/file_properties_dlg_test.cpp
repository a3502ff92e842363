// File Properties over resource entries that a scan of the game's scripts
// made: found in the project archive, or never found; the definitions of a
// file mentioned on several script lines.
#include "editor/ui/dialogs/file_properties_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/document/resources/project_scripts.h"
#include "platform/os/file_time.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/document/resources/resource_fixture.h"
#include "tests/support/widget_input.h"

namespace {

using resource_test::ResourceTest;

// What the dialog shows, field by field; a disabled field is marked "(off)".
struct Fields {
    // Each string is the control's text, followed by the markers that Field appends.
    std::string name, present, time, count, defined;
    bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{" << f.name << " | " << f.present << " | " << f.time << " | " << f.count << " | "
               << f.defined << "}";
}

// A labelId of 0 means the control has no separate label and is checked against itself.
std::string Field(plat::DialogBase& dialog, int id, int labelId) {
    QWidget* control = dialog.GetDlgItem(id);
    std::string text = plat::GetWindowText(control);
    QWidget* label = labelId ? dialog.GetDlgItem(labelId) : control;
    // "(off)" is appended when either the field or its label is disabled, and "(label differs)"
    // when only one of them is.
    if (!control->isEnabled() || !label->isEnabled()) text += "(off)";
    if (control->isEnabled() != label->isEnabled()) text += "(label differs)";
    return text;
}

// Shows the entry's properties and closes the dialog with Escape.
Fields Show(CResourceEntry* entry) {
    Fields f;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        f.name = Field(dialog, kFilePropertiesName, 0);
        f.present = Field(dialog, kFilePropertiesPresent, 0);
        f.time = Field(dialog, kFilePropertiesTime, kFilePropertiesTimeLabel);
        f.count = Field(dialog, kFilePropertiesCount, kFilePropertiesCountLabel);
        f.defined = Field(dialog, kFilePropertiesDefined, kFilePropertiesDefinedLabel);
        // Escape in the name field ends the dialog, so DoModal must return IDCANCEL.
        testing_support::KeyClick(dialog.GetDlgItem(kFilePropertiesName), Qt::Key_Escape);
        return 0;
    });
    CFilePropertiesDlg dialog(entry);
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    return f;
}

class FilePropertiesTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        PackDataArchive({{"a.txt", "a"}});
        ASSERT_TRUE(StartUp());
        resource_test::PackArchive(At("rizodo.kva"),
                                   {{"RIZODO.SKR",
                                     "ACTION walk {\n"
                                     "  model = <Walker.MDL>;\n"
                                     "}\n"
                                     "x = <Walker.MDL> + <missing.pcx>;\n"},
                                    {"Walker.MDL", "model"}},
                                   true);
        OpenProjectArchives("rizodo.kva");
        ASSERT_EQ(ProjectArchiveCount(), 1);
        // The main script is named in lower case, and SetMainScript must return 1.
        ASSERT_EQ(scripts_.SetMainScript("rizodo.skr", true), 1);
    }

    CResourceList list_;
    CProjectScripts scripts_{list_};
};

TEST_F(FilePropertiesTest, ShowsWhatTheScanLearnt) {
    // The lookup uses a lower-case name, yet the name shown keeps its capitals.
    const Fields walker = Show(list_.FindResource("walker.mdl"));
    EXPECT_EQ(walker, (Fields{"Walker.MDL", "Yes", "01.01.1601  00:00", "2",
                              "rizodo.skr, line 2, rizodo.skr, line 4"}))
        << "found in the archive: no time of its own; the definitions joined, lower case";

    // A file never found shows "No", with its time field and label disabled and empty.
    EXPECT_EQ(Show(list_.FindResource("missing.pcx")),
              (Fields{"missing.pcx", "No", "(off)", "1", "rizodo.skr, line 4"}));

    // The main script: named by the level, defined nowhere.
    const Fields main = Show(scripts_.GetMainScript());
    EXPECT_EQ(main, (Fields{"RIZODO.SKR", "Yes", "01.01.1601  00:00", "1", "(off)"}));
}

TEST_F(FilePropertiesTest, AFileFoundOnDiskShowsItsTime) {
    CResourceEntry entry("/levels/town/sounds/bird.wav");
    entry.found = 1;
    // A file found on disk shows its own time; the seconds are dropped in the display.
    entry.fileTime = plat::FileTimeFromCivil({2024, 3, 9, 14, 5, 33});
    entry.AddDefinition("Scripts/Town.SKR", 0);
    EXPECT_EQ(Show(&entry),
              (Fields{"/levels/town/sounds/bird.wav", "Yes", "09.03.2024  14:05", "0", "scripts/town.skr"}));
}

TEST_F(FilePropertiesTest, WithoutAnEntryNothingIsShown) {
    // A null entry leaves every field empty and enabled.
    EXPECT_EQ(Show(nullptr), (Fields{"", "", "", "", ""}));
}

}  // namespace
