// The main frame's tool bars: buttons bound to command-table entries,
// customisation tables that remove buttons, embed dialogs and make cycling
// buttons, the Restrict XYZ cycle by clicks and by program, and fly-by
// status texts.
#include "editor/ui/controls/tool_bar_ex.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>

#include "editor/document/frame_hooks.h"
#include "editor/ui/controls/percent_status_bar.h"
#include "editor/ui/controls/tool_bar_resources.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_base.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::MouseClick;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;
using testing_support::PumpFor;

// kSnapDialog is used twice: as the command id of the Edit bar button that the snap dialog
// replaces, and as the template id the row expects that dialog to have. A dialog built from
// template 170 instead is refused, as the last part of ADialogTakesItsButtonsPlace shows.
constexpr int kSnapDialog = 169;

// Each entry pairs a command id with an image index. Going by the click test, a click sends the
// entry after the current one and wraps at the end: 32786 → 32787 (image 12) → 32788 (13) → 32786
// (11).
const ToolBarCycleEntry kRestrictCycle[] = {{32786, 11}, {32787, 12}, {32788, 13}};

// A child dialog template, 90 by 14 units, holding one visible edit control (id 1001, text "16").
// The id parameter lets a test build a template whose id does not match the row's.
plat::DialogTemplate SnapTemplate(int id) {
    plat::DialogTemplate t;
    t.id = id;
    t.cx = 90;
    t.cy = 14;
    t.style = plat::WS_CHILD | plat::DS_CONTROL;
    t.controls = {{plat::kEditClass, 1001, "16", 2, 2, 40, 10, plat::WS_CHILD | plat::WS_VISIBLE}};
    return t;
}

// The frame's Edit bar table: check-style mode buttons, the snap bar in the
// place of button 169, Restrict XYZ cycling over the two buttons removed.
std::vector<ToolBarButtonRecord> EditTable(plat::DialogBase* snap) {
    std::vector<ToolBarButtonRecord> rows;
    const std::pair<int32_t, int32_t> checks[] = {{33000, 29}, {32817, 33}, {32818, 34}, {32819, 35},
                                                  {32820, 36}, {32821, 37}, {32822, 38}, {32823, 39}};
    // Check rows keep their button but switch it to check style. They also give it a command-table
    // index, which UpdateButtons later reads state from.
    for (const auto& [id, index] : checks) rows.push_back({id, -1, index, kCheckStyle, kKeepButton});
    rows.push_back({32784, -1, 18, kButtonStyle, kKeepButton});
    rows.push_back({32811, -1, 16, kButtonStyle, kKeepButton});
    // The trailing fields name the template id the dialog must have and the dialog object itself.
    // The zero cycle count and null cycle table mean no cycling.
    rows.push_back({kSnapDialog, -1, 0, kButtonStyle, kKeepButton, 0, nullptr, kSnapDialog, snap});
    // The cycle count, 3, matches the three entries of kRestrictCycle. The bar keeps this pointer
    // rather than a copy of the row, so the table must outlive the bar.
    rows.push_back({32786, -1, 28, kButtonStyle, kKeepButton, 3, kRestrictCycle});
    // The two axis buttons are removed. Their commands are then reachable only through the
    // Restrict XYZ cycle.
    rows.push_back({32787, -1, 0, kKeepStyle, kRemoveButton});
    rows.push_back({32788, -1, 0, kKeepStyle, kRemoveButton});
    // ApplyButtonTable gets only a pointer, so this row is what marks the end of the table.
    rows.push_back({kTableEnd});
    return rows;
}

class ToolBarExTest : public ::testing::Test {
protected:
    // The order matters for the tests below. The owner must be set so clicks reach owner_, and the
    // frame must be shown and pumped so buttons have real geometry for the synthetic mouse events.
    void SetUp() override {
        bar_ = new CToolBarEx(&frame_);
        ASSERT_TRUE(bar_->LoadBar(kEditToolBar));
        bar_->SetOwner(&owner_);
        frame_.addToolBar(bar_);
        frame_.resize(900, 300);
        frame_.show();
        PumpEvents();
    }

    // The rows vector dies after ApplyButtonTable returns. Record(...).cycleTable still equals
    // kRestrictCycle afterwards, because that array is static.
    void Customise() {
        const std::vector<ToolBarButtonRecord> rows = EditTable(&snap_);
        bar_->ApplyButtonTable(rows.data());
        PumpEvents();
    }

    // Take drains the recorder, so each call returns only the commands sent since the last one.
    // Every message must be a WM_COMMAND with lParam 0, and wParam carries the command id.
    std::vector<uintptr_t> Commands() {
        std::vector<uintptr_t> ids;
        for (const plat::Message& m : owner_.Take()) {
            EXPECT_EQ(m.id, plat::WM_COMMAND);
            EXPECT_EQ(m.lParam, 0);
            ids.push_back(m.wParam);
        }
        return ids;
    }

    // For an id with no button, CommandToIndex gives -1.
    QWidget* Button(int32_t id) const { return bar_->ButtonWidget(bar_->CommandToIndex(id)); }

    // Members are destroyed in reverse order, so frame_ (and the bar it owns) goes before snap_.
    // TheDialogOutlivesTheBar shows the bar gives snap_ back unparented, so Qt does not delete it
    // as a child.
    plat::DialogBase snap_{SnapTemplate(kSnapDialog)};
    MessageRecorder owner_;
    QMainWindow frame_;
    CToolBarEx* bar_ = nullptr;
};

TEST_F(ToolBarExTest, LoadsItsResourceWithOneRecordPerButton) {
    const ToolBarResource* resource = FindToolBarResource(kEditToolBar);
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(bar_->ButtonCount(), static_cast<int>(resource->buttons.size()));
    // Images are counted only over real buttons. Separators (command id 0) take no image, so the
    // buttons number 0, 1, 2… in order.
    int image = 0;
    for (int i = 0; i < bar_->ButtonCount(); ++i) {
        const int32_t id = resource->buttons[static_cast<size_t>(i)].commandId;
        EXPECT_EQ(bar_->ButtonId(i), id);
        EXPECT_EQ(bar_->Record(i).commandId, id);
        EXPECT_EQ(bar_->Record(i).commandIndex, 0);
        EXPECT_EQ(bar_->Record(i).cycleCount, 0);
        if (id == 0) {
            EXPECT_EQ(bar_->ButtonStyle(i), kSeparatorStyle);
            continue;
        }
        EXPECT_EQ(bar_->ButtonImage(i), image++);
        EXPECT_EQ(bar_->ButtonStyle(i), kButtonStyle);
        EXPECT_TRUE(bar_->ButtonState(i) & kButtonEnabled);
    }
    // Restrict XYZ and its two axes carry images 11, 12 and 13.
    EXPECT_EQ(bar_->ButtonImage(bar_->CommandToIndex(32786)), 11);
    EXPECT_EQ(bar_->ButtonImage(bar_->CommandToIndex(32788)), 13);
    // Fourteen images, indices 0 to 13; 13 is the last axis image.
    EXPECT_EQ(bar_->Images().Count(), 14);

    // Loading an id with no resource fails and leaves the bar with no buttons.
    CToolBarEx other;
    EXPECT_FALSE(other.LoadBar(137));
    EXPECT_EQ(other.ButtonCount(), 0);
}

TEST_F(ToolBarExTest, TheTableRemovesButtonsFirstAndCustomisesTheRest) {
    Customise();
    EXPECT_EQ(bar_->CommandToIndex(32787), -1);
    EXPECT_EQ(bar_->CommandToIndex(32788), -1);
    const int restrict = bar_->CommandToIndex(32786);
    // With both axis buttons removed, Restrict XYZ ends up as the bar's last button.
    ASSERT_EQ(restrict, bar_->ButtonCount() - 1);
    EXPECT_EQ(bar_->Record(restrict).commandIndex, 28);
    EXPECT_EQ(bar_->Record(restrict).cycleCount, 3);
    EXPECT_EQ(bar_->Record(restrict).cycleTable, kRestrictCycle);
    const int select = bar_->CommandToIndex(32817);
    EXPECT_EQ(bar_->Record(select).commandIndex, 33);
    EXPECT_EQ(bar_->ButtonStyle(select), kCheckStyle);
    EXPECT_EQ(bar_->Record(bar_->CommandToIndex(32811)).commandIndex, 16);

    // A removal ahead of customised buttons keeps their customisation; the
    // first button is never removed.
    CToolBarEx bar;
    ASSERT_TRUE(bar.LoadBar(kEditToolBar));
    const ToolBarButtonRecord rows[] = {{33000, -1, 0, kKeepStyle, kRemoveButton},
                                        {32818, -1, 34, kCheckStyle, kKeepButton},
                                        {32817, -1, 0, kKeepStyle, kRemoveButton},
                                        {32823, -1, 39, kCheckStyle, kKeepButton},
                                        {kTableEnd}};
    bar.ApplyButtonTable(rows);
    // The removal row for 33000 is ignored, so it stays at index 0.
    EXPECT_EQ(bar.CommandToIndex(33000), 0);
    EXPECT_EQ(bar.CommandToIndex(32817), -1);
    // The later removal of 32817 shifts indices, yet the customisations made before and after it
    // still sit on the buttons with those ids.
    EXPECT_EQ(bar.Record(bar.CommandToIndex(32818)).commandIndex, 34);
    EXPECT_EQ(bar.Record(bar.CommandToIndex(32823)).commandIndex, 39);
    EXPECT_EQ(bar.ButtonStyle(bar.CommandToIndex(32823)), kCheckStyle);
}

TEST_F(ToolBarExTest, ThreeClicksOnRestrictXyzRunTheCycleAndShowItsImages) {
    Customise();
    const int restrict = bar_->CommandToIndex(32786);
    QWidget* button = bar_->ButtonWidget(restrict);
    const QPoint centre = button->rect().center();
    std::vector<uintptr_t> sent;
    std::vector<int32_t> images;
    for (int click = 0; click < 3; ++click) {
        MouseClick(button, centre);
        PumpEvents();
        for (uintptr_t id : Commands()) sent.push_back(id);
        images.push_back(bar_->ButtonImage(restrict));
        // A cycle step changes the button's id and image in place. The widget object stays the
        // same, so the test can keep clicking the pointer it took first.
        EXPECT_EQ(bar_->ButtonWidget(restrict), button);
    }
    EXPECT_EQ(sent, (std::vector<uintptr_t>{32787, 32788, 32786}));
    EXPECT_EQ(images, (std::vector<int32_t>{12, 13, 11}));
    EXPECT_EQ(bar_->ButtonId(restrict), 32786);
    // After three steps over three entries, the cycle is back at position 0 and id 32786.
    EXPECT_EQ(bar_->CyclePosition(), 0);
}

TEST_F(ToolBarExTest, APressOnOneButtonAndAReleaseOnAnotherRunNoCycleStep) {
    Customise();
    QWidget* restrict = Button(32786);
    QWidget* remove = Button(32811);
    // The other button's centre is mapped into Restrict's coordinates. All events go to Restrict's
    // widget, but the release happens over the other button.
    const QPoint over = restrict->mapFromGlobal(remove->mapToGlobal(remove->rect().center()));
    MousePress(restrict, restrict->rect().center());
    MouseMove(restrict, over, Qt::LeftButton);
    MouseRelease(restrict, over);
    PumpEvents();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(bar_->ButtonId(bar_->CommandToIndex(32786)), 32786);
    EXPECT_EQ(bar_->CyclePosition(), 0);
    // The press is still recorded even though the release went elsewhere and no command was sent.
    EXPECT_EQ(bar_->PressedId(), 32786);

    // An ordinary button's click sends its command and steps nothing.
    MouseClick(remove, remove->rect().center());
    PumpEvents();
    EXPECT_EQ(Commands(), (std::vector<uintptr_t>{32811}));
    EXPECT_EQ(bar_->CyclePosition(), 0);
}

TEST_F(ToolBarExTest, InvokeButtonStepsTheCycleAndPostsWhenAsked) {
    Customise();
    // InvokeButton takes a command-table index, not a command id, and returns the id it resolves
    // to. The flag decides whether that id is posted. Trace: 28/true posts 32787; 28/false steps
    // to 32788 and posts nothing; 16 posts 32811; 77 gives 0. That leaves {32787, 32811} to read.
    EXPECT_EQ(bar_->InvokeButton(28, true), 32787);
    EXPECT_EQ(bar_->ButtonImage(bar_->CommandToIndex(32787)), 12);
    EXPECT_EQ(bar_->InvokeButton(28, false), 32788);
    EXPECT_EQ(bar_->InvokeButton(16, true), 32811);  // an ordinary button keeps its id
    EXPECT_EQ(bar_->InvokeButton(77, true), 0);      // no button has that entry
    PumpEvents();
    EXPECT_EQ(Commands(), (std::vector<uintptr_t>{32787, 32811}));
    // A click goes on from where the program left the cycle.
    MouseClick(Button(32788), Button(32788)->rect().center());
    PumpEvents();
    EXPECT_EQ(Commands(), (std::vector<uintptr_t>{32786}));
}

TEST_F(ToolBarExTest, ButtonsTakeTheirStateFromTheCommandTable) {
    Customise();
    EditorCommand none{0, 0, nullptr, 0};
    // Checked state follows activeMode. select sets it and shows checked; move sets only its fifth
    // field and shows unchecked. The fourth field is the enabled flag, which is why remove ends up
    // disabled.
    EditorCommand select{33, 0, nullptr, 1, 0};
    select.activeMode = 1;
    EditorCommand move{34, 0, nullptr, 1, 1};  // checked, but not the active mode
    EditorCommand remove{16, 0, nullptr, 0};
    EditorCommand restrict {28, 0, nullptr, 1};
    // The table is indexed by command index. Every slot points at none, so no slot is null.
    std::array<EditorCommand*, kCommandCount> table;
    table.fill(&none);
    table[33] = &select;
    table[34] = &move;
    table[16] = &remove;
    table[28] = & restrict;
    bar_->UpdateButtons(table);

    auto state = [this](int32_t id) { return bar_->ButtonState(bar_->CommandToIndex(id)); };
    EXPECT_EQ(state(32817) & (kButtonEnabled | kButtonChecked), kButtonEnabled | kButtonChecked);
    EXPECT_EQ(state(32818) & (kButtonEnabled | kButtonChecked), kButtonEnabled);
    EXPECT_EQ(state(32811) & kButtonEnabled, 0);
    EXPECT_EQ(state(32786) & kButtonEnabled, kButtonEnabled);
    EXPECT_FALSE(Button(32811)->isEnabled());
    EXPECT_TRUE(static_cast<QToolButton*>(Button(32817))->isChecked());
    // The dialog in place of button 169 is bound to no entry; it stays usable.
    EXPECT_TRUE(snap_.isEnabled());
    EXPECT_TRUE(snap_.GetDlgItem(1001)->isEnabled());

    // A disabled cycling button does not step.
    restrict.enabled = 0;
    bar_->UpdateButtons(table);
    MouseClick(Button(32786), Button(32786)->rect().center());
    PumpEvents();
    EXPECT_EQ(bar_->CyclePosition(), 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolBarExTest, ADialogTakesItsButtonsPlace) {
    // Place, left edge and an ordinary button's height are taken before customising, to compare
    // with where the dialog lands.
    const int place = bar_->CommandToIndex(kSnapDialog);
    const int left = bar_->ButtonRect(place).left();
    const int height = Button(32811)->height();
    Customise();
    ASSERT_EQ(bar_->CommandToIndex(kSnapDialog), place);
    // The dialog's slot becomes a separator whose widget is the dialog, shown at the button's left
    // edge. It gets the template's width and the other buttons' height.
    EXPECT_EQ(bar_->ButtonStyle(place), kSeparatorStyle);
    EXPECT_EQ(bar_->ButtonWidget(place), &snap_);
    EXPECT_EQ(plat::GetDlgItem(&frame_, kSnapDialog), &snap_);
    EXPECT_EQ(snap_.parentWidget(), bar_);
    EXPECT_TRUE(snap_.isVisible());
    EXPECT_EQ(snap_.width(), snap_.TemplateClientSize().width());
    EXPECT_EQ(snap_.height(), height);
    EXPECT_EQ(snap_.x(), left);
    // HitTest gives -1 over the dialog and the command id over a real button.
    EXPECT_EQ(bar_->HitTest(snap_.geometry().center()), -1);
    EXPECT_EQ(bar_->HitTest(Button(32811)->geometry().center()), 32811);

    // A dialog that is not the one the row names leaves its button.
    CToolBarEx other(&frame_);
    ASSERT_TRUE(other.LoadBar(kEditToolBar));
    plat::DialogBase wrong(SnapTemplate(170));
    const ToolBarButtonRecord rows[] = {
        {kSnapDialog, -1, 0, kKeepStyle, kKeepButton, 0, nullptr, kSnapDialog, &wrong}, {kTableEnd}};
    other.ApplyButtonTable(rows);
    // With the template id mismatched (170 against 169), the dialog is never created. The row's
    // kKeepStyle leaves the button's original style.
    EXPECT_FALSE(wrong.IsCreated());
    EXPECT_EQ(other.ButtonStyle(other.CommandToIndex(kSnapDialog)), kButtonStyle);
}

TEST_F(ToolBarExTest, TheDialogOutlivesTheBar) {
    Customise();
    // Deleting the bar unparents and hides snap_ instead of deleting it. This is what lets the
    // fixture member be destroyed on its own.
    delete bar_;
    bar_ = nullptr;
    EXPECT_EQ(snap_.parentWidget(), nullptr);
    EXPECT_FALSE(snap_.isVisible());
}

// Fly-by help: resting on a button shows its prompt in the status bar's
// message pane after a moment; leaving the bar clears it.
CPercentStatusBar* gStatusBar = nullptr;

// Runs the loop until the pane shows the text (timers fire), at most a few
// seconds on a busy machine.
bool PaneShows(CPercentStatusBar* bar, int pane, const std::string& text) {
    // Polls in 50 ms steps for up to 3000 ms. The final comparison is made again after the loop,
    // so a match on the last step still counts.
    for (int waited = 0; waited < 3000 && bar->PaneText(pane) != text; waited += 50) PumpFor(50);
    return bar->PaneText(pane) == text;
}

void WriteStatus(int pane, const char* text) {
    // The hook ignores calls while no status bar is registered.
    if (gStatusBar) gStatusBar->SetPaneText(pane, text);
}

TEST(ToolBarFlyBy, RestingOnAButtonShowsItsPrompt) {
    QMainWindow frame;
    auto* status = new CPercentStatusBar();
    // Two panes: pane 0, id 0, at 50 percent is where fly-by text is written; the second pane
    // takes 25.
    const int32_t ids[] = {0, 61384};
    const int32_t percents[] = {50, 25};
    status->SetPanes(ids, percents, 2);
    ASSERT_TRUE(status->CreateBar(&frame));
    auto* bar = new CToolBarEx(&frame);
    ASSERT_TRUE(bar->LoadBar(kFileToolBar));
    bar->SetFlyBy(true);
    frame.addToolBar(bar);
    frame.resize(600, 300);
    testing_support::FocusWidget(&frame);
    gStatusBar = status;
    // Fly-by text reaches pane 0 only through this hook. Without it, PaneShows would time out.
    FrameHooks.setStatusPaneText = &WriteStatus;

    QWidget* open = bar->ButtonWidget(bar->CommandToIndex(57601));
    const QPoint centre = open->rect().center();
    // Both the real cursor and a synthetic move event are placed on the button.
    QCursor::setPos(open->mapToGlobal(centre));
    MouseMove(open, centre);
    // Read right after the move, before any pumping, the prompt must not be there yet.
    EXPECT_EQ(status->PaneText(0), "");  // not at once
    EXPECT_TRUE(PaneShows(status, 0, "Open an existing document"));

    // Only the real cursor leaves the bar, with no move event. The pane must still clear as the
    // loop runs.
    QCursor::setPos(frame.mapToGlobal(QPoint(300, 200)));
    EXPECT_TRUE(PaneShows(status, 0, ""));

    // The frame owns the status bar and destroys it at the end of this test. The global hook and
    // pointer are cleared so nothing writes to it afterwards.
    FrameHooks.setStatusPaneText = nullptr;
    gStatusBar = nullptr;
}

}  // namespace
