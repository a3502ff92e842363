// Real mouse and keyboard input through an X server: xdotool sends the
// events through the server, the window system delivers them to a top view
// of the sample level, the Move mode drags a crate and Ctrl+Z, through the
// key filter and the shortcut table, undoes the drag; the box a Vertex Move
// drag opens at its release answers a click on its buttons. Runs under a
// virtual X server (its own CTest entry); elsewhere it is skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/document/modes/mode_commands.h"
#include "editor/document/string_ids.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/views/view_2d.h"
#include "level/blocks/block_object.h"
#include "level/files/lvx_reader.h"
#include "tests/editor/ui/views/input_test_support.h"
#include "tests/level/level_tree_builder.h"
#include "tests/support/real_x.h"
#include "tests/support/widget_input.h"

using namespace input_test;
using testing_support::ActivateWindow;
using testing_support::HaveRealX;
using testing_support::kRealXWaitMs;
using testing_support::PumpUntil;
using testing_support::Xdotool;
using testing_support::XdotoolHandled;

namespace {

constexpr int kUndoCommand = 11;  // bound to Ctrl+Z by the default shortcut table

void RunUndo(EditorCommand*, int press, int) {
    if (press) Undo();
}

// The smallest block of the tree: one of the sample's crates.
void FindSmallestBlock(CLevelObj* object, CLevelObj*& best, float& bestSize) {
    if (auto* group = dynamic_cast<CGroupObj*>(object)) {
        for (int i = 0; i < group->GetChildCount(); ++i)
            FindSmallestBlock(group->GetChild(i), best, bestSize);
        return;
    }
    if (!dynamic_cast<CBlockObj*>(object)) return;
    CVec3 extent;
    object->GetWorldExtent(extent);
    const float size = extent.x * extent.y * extent.z;
    if (size > 0 && (!best || size < bestSize)) {
        best = object;
        bestSize = size;
    }
}

// The view's window active, so that the server's input reaches it.
bool Activate(QWidget* view) {
    view->setFocus();
    return ActivateWindow(view);
}

std::string At(const QPoint& p) {
    return std::to_string(p.x()) + " " + std::to_string(p.y());
}

// The views' test fixture, where an X server and xdotool are there (under
// the suite's real-X entry they must be); elsewhere the test is skipped.
class RealXTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        if (HaveRealX()) return;
        if (std::getenv("ZIV_REQUIRE_X")) FAIL() << "no X server with xdotool";
        GTEST_SKIP() << "needs an X server and xdotool";
    }
};

class RealXInputTest : public RealXTest {
protected:
    void SetUp() override {
        RealXTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* data = std::getenv("ZIV_TEST_DATA");
        ASSERT_NE(data, nullptr);
        CLvxReader reader;
        const std::string path = std::string(data) + "/../../samples/sample.lvx";
        ASSERT_TRUE(reader.Open(path.c_str())) << path;
        document_ = std::make_unique<CLevelDocument>();
        treeState_ = std::make_unique<CLevelTreeState>();
        document_->treeState = treeState_.get();
        root_ = reader_test::BuildLevelTree(reader);
        root_->Refresh(-1);
        SetLevelRoot(root_);
        SetCurrentGroup(root_);
        ResetUndoHead();
        EnableViewRedraw();
        commands_[0] = EditorCommand{kUndoCommand,         0, &RunUndo, 0, 0, 0, 0, &CommandInstallNothing, 0,
                                     &CommandAlwaysEnabled};
        commands_[1] = EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
        InstallCommands(1, commands_, nullptr);
    }

    EditorCommand commands_[2];
};

}  // namespace

TEST_F(RealXInputTest, ADragMovesACrateOfTheSampleLevelAndCtrlZMovesItBack) {
    CLevelObj* crate = nullptr;
    float size = 0;
    FindSmallestBlock(root_, crate, size);
    ASSERT_NE(crate, nullptr);
    const CVec3 start = WorldPosition(crate);

    gSettings.editor.snapping = 0;
    auto* top = static_cast<CZIVView2D*>(OpenView(kViewTop, 0, 640, 480));
    top->CenterOn(start, 1);
    top->ActivateView();
    ASSERT_TRUE(Activate(top));
    document_->Select(crate);
    SetToolMode(&gMoveMode, 1);

    // The world movement of 96 pixels to the right at the view's zoom.
    CVec3 from, to;
    ASSERT_TRUE(top->ScreenToWorld(320, 240, from));
    ASSERT_TRUE(top->ScreenToWorld(416, 240, to));
    const CVec3 expected(start.x + to.x - from.x, start.y + to.y - from.y, start.z + to.z - from.z);

    const QPoint press = top->mapToGlobal(QPoint(320, 240));
    const std::string y = " " + std::to_string(press.y());
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(press.x()) + y));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(press.x() + 12 * step) + y));
    ASSERT_TRUE(XdotoolHandled("mouseup 1", 1));
    ExpectNear(WorldPosition(crate), expected, 1e-3f);
    EXPECT_NE(WorldPosition(crate).x, start.x);
    EXPECT_EQ(GetUndoStepCount(), 1);
    // The drag showed the live position (the pointer placed on the crate
    // after the release shows the cursor's position again).
    EXPECT_TRUE(std::any_of(Record().status.begin(), Record().status.end(),
                            [](const std::string& text) { return text.rfind("pos: ", 0) == 0; }));

    ASSERT_TRUE(XdotoolHandled("key ctrl+z", 2));
    ExpectNear(WorldPosition(crate), start, 1e-4f);
}

namespace {

// What the real three-button box answered, and whether a click closed it.
struct BoxRun {
    int answer = -1;
    bool clicked = false;  // the click was sent
    bool answeredByClick = false;
};

BoxRun& LastBox() {
    static BoxRun run;
    return run;
}

int RunRealChoiceBox(const char* text, int button1, int button2, int button3) {
    Record().questions.push_back(text ? text : "");
    LastBox().answer = RunChoiceBox(text, button1, button2, button3);
    return LastBox().answer;
}

// The button of the modal box now up that the test clicks, if it is up.
using ButtonOfBox = QWidget* (*)(QWidget* box, int which);

QWidget* ChoiceBoxButton(QWidget* box, int buttonId) {
    auto* dialog = dynamic_cast<CChoiceBoxDlg*>(box);
    return dialog ? dialog->GetDlgItem(buttonId) : nullptr;
}

QWidget* MessageBoxButton(QWidget* box, int button) {
    auto* message = dynamic_cast<QMessageBox*>(box);
    return message ? message->button(QMessageBox::StandardButton(button)) : nullptr;
}

// Once the box is on the screen and active, the server clicks the button; a
// box still up long after (the click reaches it in seconds even on a loaded
// machine) ignored it and is closed, so that the test goes on.
void ClickBoxButtonWhenShown(ButtonOfBox find, int which,
                             QDeadlineTimer deadline = QDeadlineTimer(kRealXWaitMs)) {
    QWidget* box = QApplication::activeModalWidget();
    QWidget* button = box ? find(box, which) : nullptr;
    if (!button || !button->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed() ||
        !box->isActiveWindow()) {
        if (!deadline.hasExpired())
            QTimer::singleShot(50, [=] { ClickBoxButtonWhenShown(find, which, deadline); });
        return;
    }
    const QPoint at = button->mapToGlobal(button->rect().center());
    LastBox().clicked = LastBox().answeredByClick = true;
    Xdotool("mousemove " + At(at) + " click 1");
    QPointer<QWidget> open(box);
    QTimer::singleShot(kRealXWaitMs / 2, [open] {
        if (!open || !open->isVisible()) return;
        LastBox().answeredByClick = false;
        if (auto* dialog = dynamic_cast<CChoiceBoxDlg*>(open.data()))
            dialog->EndDialog(0);
        else if (auto* message = dynamic_cast<QMessageBox*>(open.data()))
            message->reject();
    });
}

class RealXInputBoxTest : public RealXTest {
protected:
    void SetUp() override {
        RealXTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        MakeEmptyLevel();
        gSettings.editor.snapping = 0;
        commands_[0] = EditorCommand{kCommandVertexMove,     0, &ModeCommandExecute,  0, 0, 4, 0,
                                     &CommandInstallNothing, 0, &CommandAlwaysEnabled};
        commands_[1] = EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
        InstallCommands(1, commands_, nullptr);
        // The real box, shown and answered through the server.
        ToolModeHooks.buttonMessageBox = &RunRealChoiceBox;
        LastBox() = BoxRun();
    }

    EditorCommand commands_[2];
};

}  // namespace

TEST_F(RealXInputBoxTest, TheConcaveBlockBoxOfAVertexDragAnswersAClickOnItsButtons) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 32);
    auto* top = static_cast<CZIVView2D*>(OpenView(kViewTop, 0));
    top->ActivateView();
    ASSERT_TRUE(Activate(top));
    document_->Select(box);
    ExecuteCommand(kCommandVertexMove);
    ASSERT_EQ(gCurrentMode.command, kCommandVertexMove);

    struct Case {
        int button;
        int answer;
        int validAfter;  // Ok puts the block back, Ignore keeps it concave
    } const cases[] = {{kChoiceBoxButton1, kStrOk, 1}, {kChoiceBoxButton2, kStrIgnore, 0}};
    for (const Case& c : cases) {
        LastBox() = BoxRun();
        // A corner at (32, 32) pushed through the opposite sides.
        const QPoint from = top->mapToGlobal(QPoint(TopX(32), TopY(32)));
        const QPoint to = top->mapToGlobal(QPoint(TopX(-40), TopY(-40)));
        ASSERT_TRUE(Xdotool("mousemove " + At(from)));
        ASSERT_TRUE(Xdotool("mousedown 1"));
        for (int step = 1; step <= 6; ++step)
            ASSERT_TRUE(Xdotool("mousemove " + At(from + (to - from) * step / 6)));
        QTimer::singleShot(0, [&] { ClickBoxButtonWhenShown(&ChoiceBoxButton, c.button); });
        // The box opens at the release and is answered before its handling
        // returns.
        ASSERT_TRUE(Xdotool("mouseup 1"));
        ASSERT_TRUE(PumpUntil([] { return LastBox().answer != -1; }, kRealXWaitMs)) << "no box was answered";
        EXPECT_TRUE(LastBox().answeredByClick) << "the box ignored the click on button " << c.button;
        EXPECT_EQ(LastBox().answer, c.answer);
        EXPECT_EQ(box->CheckGeometry(nullptr), c.validAfter);
    }
    EXPECT_EQ(Record().questions.size(), 2u);
    EXPECT_EQ(Record().questions[0], "Bad manipulation. Map doesn't allow concave blocks.");

    // The block kept concave is checked when a click (its button still
    // down) selects another block: that box answers a click too, and its
    // Ok puts the block back.
    CLevelObj* other = AddCube(CVec3(-100, 0, 0), 16);
    top->Redraw();
    EditorServices.MessageBoxText = &ShowEditorMessageBox;
    LastBox() = BoxRun();
    QTimer::singleShot(0, [] { ClickBoxButtonWhenShown(&MessageBoxButton, QMessageBox::Ok); });
    ASSERT_TRUE(Xdotool("mousemove " + At(top->mapToGlobal(QPoint(TopX(-100), TopY(-10))))));
    ASSERT_TRUE(Xdotool("click 1"));
    ASSERT_TRUE(
        PumpUntil([] { return LastBox().clicked && !QApplication::activeModalWidget(); }, kRealXWaitMs))
        << "no box was clicked";
    EXPECT_TRUE(LastBox().answeredByClick) << "the box of the deselect check ignored the click";
    EXPECT_EQ(gLevelState.currentObject, other);
    EXPECT_EQ(box->CheckGeometry(nullptr), 1);
}
