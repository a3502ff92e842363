// Return and Escape in a dialog built from a template, as in the system the
// templates come from: the focus starts on the first tab stop shown, the
// focused push button takes Return, where several buttons are marked default
// the first one shown is it, and Escape cancels. The keys go where the
// window system sends them, to the focus widget of the active window.
#include "platform/ui/dialog_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "tests/support/widget_input.h"

namespace {

using namespace plat;

constexpr uint32_t kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr uint32_t kDefault = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr uint32_t kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT;
// What DoModal gives when the keys pressed no button.
constexpr int kNothingPressed = -5;

// A dialog whose buttons end it with their ids; the listed controls are
// hidden or disabled while it starts, as dialogs do with the buttons they
// do not need.
class KeysDialog : public DialogBase {
public:
    KeysDialog(std::vector<ControlTemplate> controls, std::vector<int> hide, std::vector<int> disable)
        : DialogBase(MakeTemplate(std::move(controls))),
          hide_(std::move(hide)),
          disable_(std::move(disable)) {}

protected:
    bool OnInitDialog() override {
        const bool focus = DialogBase::OnInitDialog();
        for (int id : hide_) GetDlgItem(id)->hide();
        for (int id : disable_) GetDlgItem(id)->setEnabled(false);
        return focus;
    }
    bool OnCommand(int id, int code) override {
        if (DialogBase::OnCommand(id, code) || code != BN_CLICKED) return true;
        EndDialog(id);
        return true;
    }

private:
    static DialogTemplate MakeTemplate(std::vector<ControlTemplate> controls) {
        DialogTemplate t;
        t.id = 900;
        t.cx = 200;
        t.cy = 60;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.controls = std::move(controls);
        return t;
    }

    std::vector<int> hide_;
    std::vector<int> disable_;
};

// Runs the dialog modal; once it is up and active the keys are typed.
int TypeInto(KeysDialog& dialog, const std::vector<int>& keys) {
    ScopedDialogAnswerer answerer([&](DialogBase& shown) {
        shown.activateWindow();
        QApplication::setActiveWindow(&shown);
        testing_support::PumpEvents();
        for (int key : keys) testing_support::TypeKey(key);
        return kNothingPressed;
    });
    return dialog.DoModal();
}

TEST(DialogKeys, ReturnPressesTheFocusedOrFirstDefaultButtonAndEscapeCancels) {
    const std::vector<ControlTemplate> threeDefaults = {{kButtonClass, 11, "a", 10, 40, 50, 14, kDefault},
                                                        {kButtonClass, 12, "b", 70, 40, 50, 14, kDefault},
                                                        {kButtonClass, 13, "c", 130, 40, 50, 14, kDefault}};
    const std::vector<ControlTemplate> editFirst = {{kEditClass, 20, "", 10, 10, 100, 12, kEdit},
                                                    {kButtonClass, 21, "a", 10, 40, 50, 14, kPush},
                                                    {kButtonClass, 22, "b", 70, 40, 50, 14, kDefault},
                                                    {kButtonClass, 23, "c", 130, 40, 50, 14, kDefault}};
    const struct Case {
        const char* what;
        const std::vector<ControlTemplate>& controls;
        std::vector<int> hide, disable, keys;
        int answer;
    } cases[] = {
        {"three defaults: the first has the focus", threeDefaults, {}, {}, {Qt::Key_Return}, 11},
        {"the first hidden: the second", threeDefaults, {11}, {}, {Qt::Key_Return}, 12},
        {"the first disabled: the second", threeDefaults, {}, {11}, {Qt::Key_Return}, 12},
        {"Tab to the second", threeDefaults, {}, {}, {Qt::Key_Tab, Qt::Key_Return}, 12},
        {"Shift+Tab to the last", threeDefaults, {}, {}, {Qt::Key_Backtab, Qt::Key_Return}, 13},
        {"Escape", threeDefaults, {}, {}, {Qt::Key_Escape}, IDCANCEL},
        {"an edit first: the first default shown", editFirst, {}, {}, {Qt::Key_Return}, 22},
    };
    for (const Case& c : cases) {
        KeysDialog dialog(c.controls, c.hide, c.disable);
        EXPECT_EQ(TypeInto(dialog, c.keys), c.answer) << c.what;
    }
}

}  // namespace
