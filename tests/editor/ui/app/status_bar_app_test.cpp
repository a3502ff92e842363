// The status bar of the editor as it starts, in its default 800 x 600
// window with the sample level: with room1 selected and the pointer over a
// view, every pane shows its whole text (the selection's position with all
// three numbers among them).

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <string>

#include "editor/document/view_table.h"
#include "editor/ui/controls/percent_status_bar.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/mouse_messages.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::Pump;
using app_test::PumpUntil;

CLevelObj* FindNamed(const char* name) {
    struct Search {
        const char* name;
        CLevelObj* found = nullptr;
    } search{name};
    gLevelState.root->ForEach(
        [](CLevelObj* o, void* user) {
            auto& s = *static_cast<Search*>(user);
            if (std::string(o->name) != s.name) return 1;
            s.found = o;
            return 0;
        },
        &search);
    return search.found;
}

CZIVViewWidget* FirstView() {
    int next = 0;
    return dynamic_cast<CZIVViewWidget*>(GetView(0, &next));
}

class StatusBarAppTest : public app_test::AppTest {};

TEST_F(StatusBarAppTest, EveryPaneShowsItsWholeTextInTheDefaultWindow) {
    CopySampleLevel();
    WriteSettings(0);
    plat::ScopedMessageBoxAnswerer boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
    CZIVApp& app = MakeApp({level("sample.lvx")});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(PumpUntil([] { return FirstView() != nullptr; }));
    Pump(100);
    CPercentStatusBar* bar = app.MainFrame()->StatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(app.MainFrame()->size(), QSize(800, 600));
    ASSERT_EQ(bar->width(), 800);

    CLevelObj* room = FindNamed("room1");
    ASSERT_NE(room, nullptr);
    CZIVDoc* doc = ZivDocument();
    doc->SetScope(ParentGroup(room), 0, 0);
    doc->Select(room);
    // The pointer over a view: its pane shows where the pointer is.
    CZIVViewWidget* view = FirstView();
    plat::PostMouseMessage(view, plat::WM_MOUSEMOVE, view->width() / 3, view->height() / 3, 0);
    Pump(50);

    const std::string selection = bar->PaneText(32936);
    EXPECT_EQ(selection.rfind("Selected: Group (room1) at pos:\t\t", 0), 0u) << selection;
    EXPECT_NE(bar->PaneText(32935).find(":\t\t"), std::string::npos) << bar->PaneText(32935);
    for (int i = 0; i < bar->PaneCount(); ++i) {
        const int id = bar->PaneId(i);
        auto* pane = bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(id));
        ASSERT_NE(pane, nullptr) << id;
        const int textWidth = QFontMetrics(pane->font()).horizontalAdvance(pane->text());
        EXPECT_LE(textWidth, pane->contentsRect().width())
            << "pane " << id << ": " << pane->text().toStdString();
        // Side by side inside the bar.
        EXPECT_LT(bar->PaneRect(i).right(), bar->width()) << id;
        if (i > 0) {
            EXPECT_GT(bar->PaneRect(i).left(), bar->PaneRect(i - 1).right()) << id;
        }
    }
    app.ExitInstance();
}

}  // namespace
