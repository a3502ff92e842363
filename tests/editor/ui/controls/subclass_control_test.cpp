// A template control bound to one of the editor's control classes keeps
// what the template gave it: its place, id and caption.
#include "editor/ui/controls/subclass_control.h"

#include <gtest/gtest.h>

#include "editor/ui/controls/flat_button.h"
#include "platform/ui/dialog_controls.h"

namespace {

TEST(SubclassControl, ABoundButtonKeepsItsPlaceIdAndCaption) {
    QWidget dialog;
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    QWidget* made = plat::CreateDialogControls(
        &dialog, {{plat::kButtonClass, 1281, "World positions", 4, 20, 70, 13, style, 0}})[0];
    ASSERT_NE(made, nullptr);
    const QRect place = made->geometry();
    auto* button = BindDialogButton<CFlatButton>(&dialog, 1281);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(plat::GetDlgItem(&dialog, 1281), button);
    EXPECT_EQ(button->geometry(), place);
    EXPECT_EQ(button->text().toStdString(), "World positions");
}

}  // namespace
