// The status bar of the editor as it starts, in its default 800 x 600
// window with the sample level: with room1 selected and the pointer over a
// view, every pane shows its whole text (the selection's position with all
// three numbers among them), and goes on doing so after a drag, an undo and
// an added path whose name has an underscore.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <functional>
#include <string>

#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/view_table.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/percent_status_bar.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/page_kinds.h"
#include "editor/ui/pages/position_page.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/key_router.h"
#include "platform/ui/message_box.h"
#include "platform/ui/mouse_messages.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/editor/ui/controls/status_pane_text.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
using app_test::PumpUntil;

constexpr int kSelectionPane = 32936;
constexpr unsigned kCmdAddPath = 32875;
constexpr char kRoomAtOrigin[] = "Selected: Group (room1) at pos:\t\t0.000000 0.000000 0.000000";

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

CZIVViewWidget* ViewOfKind(int kind) {
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (kind < 0 || view->kind == kind) return dynamic_cast<CZIVViewWidget*>(view);
    }
    return nullptr;
}

void PostMouse(QWidget* view, unsigned message, int x, int y, unsigned flags = 0) {
    plat::PostMouseMessage(view, message, x, y, flags);
    Pump(20);
}

// The editor on the sample level in its default window, room1 selected in
// its group's scope.
class StatusBarAppTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        CopySampleLevel();
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(PumpUntil([] { return ViewOfKind(-1) != nullptr; }));
        Pump(100);
        bar_ = app.MainFrame()->StatusBar();
        ASSERT_NE(bar_, nullptr);
        ASSERT_EQ(app.MainFrame()->size(), QSize(800, 600));
        ASSERT_EQ(bar_->width(), 800);
        room_ = dynamic_cast<CGroupObj*>(FindNamed("room1"));
        ASSERT_NE(room_, nullptr);
        doc_ = ZivDocument();
        doc_->SetScope(ParentGroup(room_), 0, 0);
        doc_->Select(room_);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }

    QLabel* Pane(int id) const { return bar_->findChild<QLabel*>(QStringLiteral("pane%1").arg(id)); }

    // Every pane shows its whole text, side by side inside the bar.
    void ExpectWholeTexts() const {
        for (int i = 0; i < bar_->PaneCount(); ++i) {
            const int id = bar_->PaneId(i);
            QLabel* pane = Pane(id);
            ASSERT_NE(pane, nullptr) << id;
            EXPECT_TRUE(status_bar_test::ShowsWholeText(pane))
                << "pane " << id << " " << pane->contentsRect().width() << "x"
                << pane->contentsRect().height() << ": " << pane->text().toStdString();
            EXPECT_LT(bar_->PaneRect(i).right(), bar_->width()) << id;
            if (i > 0) {
                EXPECT_GT(bar_->PaneRect(i).left(), bar_->PaneRect(i - 1).right()) << id;
            }
        }
    }

    // A Move drag of room1 in the top view, from one of its crates; the
    // pointer, put back where the object went, reports itself there.
    void DragRoom() {
        ExecuteCommand(kCommandMove);
        CZIVViewWidget* top = ViewOfKind(1);
        ASSERT_NE(top, nullptr);
        CVec3 crate;
        room_->children[4]->GetWorldPosition(crate);
        int x = 0, y = 0;
        ASSERT_TRUE(top->renderer && top->renderer->Project(crate, &x, &y));
        PostMouse(top, plat::WM_LBUTTONDOWN, x, y, plat::MK_LBUTTON);
        for (int step = 1; step <= 6; ++step)
            PostMouse(top, plat::WM_MOUSEMOVE, x + 7 * step, y + 3 * step, plat::MK_LBUTTON);
        PostMouse(top, plat::WM_LBUTTONUP, x + 42, y + 18);
        PostMouse(top, plat::WM_MOUSEMOVE, x + 42, y + 18);
        ASSERT_EQ(gLevelState.currentObject, room_);
    }

    CPercentStatusBar* bar_ = nullptr;
    CGroupObj* room_ = nullptr;
    CZIVDoc* doc_ = nullptr;
    plat::ScopedMessageBoxAnswerer boxes_{[](const plat::MessageBoxRequest&) { return plat::IDOK; }};
};

TEST_F(StatusBarAppTest, EveryPaneShowsItsWholeTextInTheDefaultWindow) {
    // The pointer over a view: its pane shows where the pointer is.
    CZIVViewWidget* view = ViewOfKind(-1);
    PostMouse(view, plat::WM_MOUSEMOVE, view->width() / 3, view->height() / 3);
    Pump(30);
    EXPECT_EQ(bar_->PaneText(kSelectionPane), kRoomAtOrigin);
    EXPECT_NE(bar_->PaneText(32935).find(":\t\t"), std::string::npos) << bar_->PaneText(32935);
    ExpectWholeTexts();
}

// The drag's long pointer coordinates took room from the selection's pane;
// once the pointer shows a short text again, the selection's new position
// gets it back.
TEST_F(StatusBarAppTest, AfterAMoveDragTheNewPositionShowsWhole) {
    DragRoom();
    CVec3 at;
    room_->GetWorldPosition(at);
    ASSERT_NE(at, CVec3());
    EXPECT_EQ(bar_->PaneText(kSelectionPane).rfind("Selected: Group (room1) at pos:\t\t", 0), 0u);
    EXPECT_EQ(bar_->PaneText(kSelectionPane).find("0.000000 0.000000 0.000000"), std::string::npos);
    ExpectWholeTexts();
}

// Ctrl+Z, typed in the view that made the move or in the field it was
// typed into, puts room1 back and the selection's pane shows where it is.
TEST_F(StatusBarAppTest, CtrlZShowsThePositionTheSelectionIsBackAt) {
    const struct Case {
        const char* name;
        // Moves room1 and gives the widget that has the keys.
        std::function<QWidget*()> move;
    } cases[] = {
        {"drag in the top view",
         [this]() -> QWidget* {
             DragRoom();
             return ViewOfKind(1);
         }},
        {"typed into the position page",
         [this]() -> QWidget* {
             doc_->ShowPropertiesWindow(1);
             Pump(30);
             auto* page = dynamic_cast<CPositionPage*>(FindObjPropPage(CPositionPage::kTemplateId));
             if (!page) return nullptr;
             CObjectPropertiesWnd* window = GetObjectPropertiesWnd();
             for (int i = 0; i < window->PageCount(); ++i)
                 if (window->PageAt(i) == page)
                     testing_support::MouseClick(window->Tabs()->TabBar(),
                                                 window->Tabs()->TabRect(i).center());
             Pump(20);
             if (window->SelectedPage() != page) return nullptr;
             CSpinEditField* field = page->Spin(CPositionPage::kPositionX)->Field();
             testing_support::FocusWidget(field);
             field->selectAll();
             testing_support::TypeText(field, "48");
             testing_support::KeyClick(field, Qt::Key_Return);
             Pump(30);
             return field;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* keys = c.move();
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(bar_->PaneText(kSelectionPane), kRoomAtOrigin);
        plat::SendKey(keys, 'Z', true, false, plat::kModCtrl);
        plat::SendKey(keys, 'Z', false, false, plat::kModCtrl);
        Pump(30);
        CVec3 at;
        room_->GetWorldPosition(at);
        ASSERT_EQ(at, CVec3());
        EXPECT_EQ(bar_->PaneText(kSelectionPane), kRoomAtOrigin);
        ExpectWholeTexts();
    }
}

// An added path is named path_000: its pane draws the underscore (the
// line's lowest pixels), not a gap.
TEST_F(StatusBarAppTest, AnAddedPathShowsTheUnderscoreOfItsName) {
    FramePostMessage(plat::WM_COMMAND, kCmdAddPath, 0);
    ASSERT_TRUE(PumpUntil([] {
        return gLevelState.currentObject && std::string(gLevelState.currentObject->name) == "path_000";
    }));
    Pump(30);
    const std::string text = bar_->PaneText(kSelectionPane);
    ASSERT_EQ(text.rfind("Selected: Path (path_000) at pos:\t\t", 0), 0u) << text;
    ExpectWholeTexts();
    // The pane's picture of the text up to the underscore, and with it.
    QLabel* pane = Pane(kSelectionPane);
    const size_t underscore = text.find('_');
    bar_->SetPaneText(kSelectionPane, text.substr(0, underscore).c_str());
    const QImage before = pane->grab().toImage();
    bar_->SetPaneText(kSelectionPane, text.substr(0, underscore + 1).c_str());
    EXPECT_TRUE(pane->grab().toImage() != before) << "no underscore drawn";
}

}  // namespace
