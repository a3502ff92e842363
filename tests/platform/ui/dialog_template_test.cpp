// Window classes registered by name: a template control of that class is
// made by the registered factory, with the template's id, rectangle and
// style, and a registered name wins over a standard class.
#include "platform/ui/dialog_template.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "platform/ui/control_id.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_units.h"

namespace {

class MadeByName : public QWidget {
public:
    MadeByName(QWidget* parent, const plat::ControlTemplate& c) : QWidget(parent), madeFrom(c) {}
    plat::ControlTemplate madeFrom;
};

TEST(DialogTemplateClasses, RegisteredFactoryMakesTheControl) {
    plat::RegisterControlClass("Test_Custom", [](QWidget* parent, const plat::ControlTemplate& c) {
        return new MadeByName(parent, c);
    });
    EXPECT_TRUE(plat::IsControlClassRegistered("TEST_CUSTOM"));
    QWidget dialog;
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    const std::vector<QWidget*> made = plat::CreateDialogControls(
        &dialog, {{"test_custom", 1201, "x", 8, 16, 40, 12, style, plat::WS_EX_CLIENTEDGE},
                  {"No_Such_Class", 1202, "", 0, 0, 10, 10}});
    ASSERT_EQ(made.size(), 2u);
    auto* control = dynamic_cast<MadeByName*>(made[0]);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(made[1], nullptr);  // unknown classes are left out
    EXPECT_EQ(control->parentWidget(), &dialog);
    EXPECT_EQ(control->madeFrom.exStyle, uint32_t(plat::WS_EX_CLIENTEDGE));
    EXPECT_EQ(plat::GetDlgItem(&dialog, 1201), control);
    EXPECT_EQ(control->geometry(), plat::DialogUnitsToPixels(QRect(8, 16, 40, 12)));
    EXPECT_EQ(plat::ControlClassName(control), "test_custom");
    EXPECT_EQ(plat::ControlStyle(control), style);

    plat::UnregisterControlClass("TEST_CUSTOM");
    EXPECT_FALSE(plat::IsControlClassRegistered("Test_Custom"));
    EXPECT_EQ(plat::CreateDialogControls(&dialog, {{"Test_Custom", 1203, "", 0, 0, 10, 10}})[0], nullptr);
}

TEST(DialogTemplateClasses, RegisteredNameReplacesAStandardClass) {
    plat::RegisterControlClass(plat::kStaticClass, [](QWidget* parent, const plat::ControlTemplate& c) {
        return new MadeByName(parent, c);
    });
    QWidget dialog;
    QWidget* replaced = plat::CreateDialogControls(&dialog, {{"Static", 5, "text", 0, 0, 20, 8}})[0];
    EXPECT_NE(dynamic_cast<MadeByName*>(replaced), nullptr);
    plat::UnregisterControlClass(plat::kStaticClass);
    QWidget* standard = plat::CreateDialogControls(&dialog, {{"Static", 6, "text", 0, 0, 20, 8}})[0];
    EXPECT_NE(dynamic_cast<QLabel*>(standard), nullptr);
}

// The auto radio buttons of a group exclude each other, also after the
// program checked one: a click checks the clicked button and clears the one
// checked before; clicking the checked button keeps it checked. A control
// with WS_GROUP starts the next group.
TEST(DialogTemplateClasses, AutoRadioButtonsOfAGroupExcludeEachOther) {
    using namespace plat;
    QWidget dialog;
    const uint32_t radio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    CreateDialogControls(&dialog, {{kButtonClass, 11, "a", 0, 0, 30, 10, radio | WS_GROUP},
                                   {kButtonClass, 12, "b", 0, 10, 30, 10, radio},
                                   {kButtonClass, 13, "c", 0, 20, 30, 10, radio},
                                   {kButtonClass, 21, "d", 0, 30, 30, 10, radio | WS_GROUP}});
    auto click = [&](int id) { qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, id))->click(); };
    auto checked = [&] {
        std::vector<int> ids;
        for (int id : {11, 12, 13, 21})
            if (IsDlgButtonChecked(&dialog, id)) ids.push_back(id);
        return ids;
    };
    CheckDlgButton(&dialog, 11, 1);
    CheckDlgButton(&dialog, 21, 1);
    click(13);
    EXPECT_EQ(checked(), (std::vector<int>{13, 21}));
    click(12);
    EXPECT_EQ(checked(), (std::vector<int>{12, 21}));
    click(12);
    EXPECT_EQ(checked(), (std::vector<int>{12, 21}));
    CheckRadioButton(&dialog, 11, 13, 11);
    click(13);
    EXPECT_EQ(checked(), (std::vector<int>{13, 21}));
}

}  // namespace
