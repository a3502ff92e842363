// Choose Action over an action list built as the script scanner builds it:
// internal actions (a leading '_') are not listed but can be typed; a
// current name that begins an action's name selects it; clicking a row
// fills the edit; OK returns the edit's text, Cancel nothing.
#include "editor/ui/dialogs/choose_action_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "editor/document/resources/action_chooser.h"
#include "editor/document/resources/project_scripts.h"
#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::TypeText;

struct Shown {
    std::vector<std::string> rows;
    std::string selected;  // the selected row's text, "" for none
    std::string edit;
};

class ChooseActionTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"walk", "_hidden", "Zap", "zoom", "apple", "_internal", "walk"})
            scripts_.AddAction(name);
    }
    void TearDown() override { SetActionChooserRunner(nullptr); }

    // Opens the chooser with the current name, records what it shows, then
    // lets act drive it.
    std::string Run(const char* current, const std::function<void(plat::DialogBase&)>& act) {
        plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
            EXPECT_EQ(dialog.TemplateId(), kChooseActionDialogId);
            QWidget* list = dialog.GetDlgItem(kChooseActionList);
            for (int i = 0; i < plat::ListBox_GetCount(list); ++i)
                shown_.rows.push_back(plat::ListBox_GetText(list, i));
            const int row = plat::ListBox_GetCurSel(list);
            shown_.selected = row >= 0 ? plat::ListBox_GetText(list, row) : "";
            shown_.edit = plat::GetDlgItemText(&dialog, kChooseActionEdit);
            act(dialog);
            return plat::IDCANCEL;  // when act did not end it
        });
        return ChooseAction(scripts_, current);
    }

    static void Click(plat::DialogBase& dialog, int id) {
        QWidget* button = dialog.GetDlgItem(id);
        MouseClick(button, button->rect().center());
    }
    static void TypeName(plat::DialogBase& dialog, const QString& text) {
        auto* edit = static_cast<QLineEdit*>(dialog.GetDlgItem(kChooseActionEdit));
        FocusWidget(edit);
        edit->selectAll();
        TypeText(edit, text);
    }

    CResourceList resources_;
    CProjectScripts scripts_{resources_};
    Shown shown_;
};

TEST_F(ChooseActionTest, HiddenActionsAreNotListedButReturnedWhenTyped) {
    InstallChooseActionDialog();
    const std::string chosen = Run(nullptr, [](plat::DialogBase& d) {
        TypeName(d, "_hidden");
        Click(d, plat::IDOK);
    });
    EXPECT_EQ(shown_.rows, (std::vector<std::string>{"apple", "walk", "walk", "Zap", "zoom"}));
    EXPECT_EQ(shown_.selected, "");
    EXPECT_EQ(shown_.edit, "");
    EXPECT_EQ(chosen, "_hidden");
}

TEST_F(ChooseActionTest, CurrentNameSelectsTheFirstActionItBegins) {
    InstallChooseActionDialog();
    struct Case {
        const char* current;
        const char* selected;
        const char* edit;
    };
    const Case cases[] = {
        {"wa", "walk", "wa"},                           // the edit keeps the name as given
        {"Z", "Zap", "Z"},                              // without regard to case
        {"ZOOM", "zoom", "ZOOM"}, {"_hidden", "", ""},  // not listed: no name
        {"ndef", "", ""},         {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        shown_ = Shown();
        const std::string chosen = Run(c.current, [](plat::DialogBase& d) { Click(d, plat::IDOK); });
        EXPECT_EQ(shown_.selected, c.selected);
        EXPECT_EQ(shown_.edit, c.edit);
        EXPECT_EQ(chosen, c.edit);
    }
}

TEST_F(ChooseActionTest, ClickingARowFillsTheEdit) {
    InstallChooseActionDialog();
    std::string afterClick;
    const std::string chosen = Run("apple", [&](plat::DialogBase& d) {
        auto* list = static_cast<QListWidget*>(d.GetDlgItem(kChooseActionList));
        testing_support::PumpEvents();  // the rows are laid out
        const QRect row = list->visualItemRect(list->item(3));
        MouseClick(list->viewport(), row.center());
        afterClick = plat::GetDlgItemText(&d, kChooseActionEdit);
        KeyClick(list, Qt::Key_Down);  // the arrow keys choose too
        Click(d, plat::IDOK);
    });
    EXPECT_EQ(afterClick, "Zap");
    EXPECT_EQ(chosen, "zoom");
}

TEST_F(ChooseActionTest, CancelAndEscapeChooseNothing) {
    InstallChooseActionDialog();
    EXPECT_EQ(Run("walk",
                  [](plat::DialogBase& d) {
                      TypeName(d, "apple");
                      Click(d, plat::IDCANCEL);
                  }),
              "");
    EXPECT_EQ(Run("walk",
                  [](plat::DialogBase& d) {
                      TypeName(d, "apple");
                      KeyClick(d.GetDlgItem(kChooseActionEdit), Qt::Key_Escape);
                  }),
              "");
}

TEST_F(ChooseActionTest, WithoutTheUserInterfaceNothingIsChosen) {
    bool opened = false;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase&) {
        opened = true;
        return plat::IDOK;
    });
    EXPECT_EQ(ChooseAction(scripts_, "walk"), "");
    EXPECT_FALSE(opened);

    // The dialog run directly: OK takes the edit as it stands.
    EXPECT_EQ(RunChooseActionDialog(scripts_, "zo"), "zo");
    EXPECT_TRUE(opened);
}

}  // namespace
