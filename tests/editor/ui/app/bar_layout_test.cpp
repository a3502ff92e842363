// The bar layout and the Project bar's state as the settings keep them:
// decoded values that round-trip, hostile bytes refused, and a layout put
// back on a frame's bars.

#include "editor/ui/app/bar_layout.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <random>

#include "editor/ui/app/project_bar.h"
#include "platform/ui/control_id.h"

namespace {

// Four bars with ids 134 to 137: the second hidden, the third docked at the bottom and the fourth
// floating with a negative left edge, so that visibility, every side value and a signed coordinate
// all go through the record.
BarLayout Sample() {
    BarLayout layout;
    layout.bars = {{134, 1, kBarDockTop, {0, 0, 200, 26}},
                   {135, 0, kBarDockTop, {200, 0, 500, 26}},
                   {136, 1, kBarDockBottom, {0, 600, 180, 626}},
                   {137, 1, kBarFloating, {-40, 30, 260, 400}}};
    return layout;
}

TEST(BarLayoutRecord, RoundTripsFieldByField) {
    const std::vector<uint8_t> bytes = EncodeBarLayout(Sample());
    // A 4-byte count, then seven 4-byte fields per bar (id, visible, side and the rect's four
    // edges): 4 + 4 × 28 = 116 bytes.
    ASSERT_EQ(bytes.size(), size_t(4 + 4 * 7 * 4));
    // The count's low byte comes first, so four bars read as 4 here.
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[4], 134);  // little-endian id of the first bar
    BarLayout back;
    ASSERT_TRUE(DecodeBarLayout(bytes.data(), int32_t(bytes.size()), back));
    ASSERT_EQ(back.bars.size(), 4u);
    EXPECT_EQ(back.bars[3].rect.left, -40);
    EXPECT_EQ(back.bars[3].side, kBarFloating);
    // Encoding the decoded layout gives back the same bytes, so no field is lost or reordered.
    EXPECT_EQ(EncodeBarLayout(back), bytes);
}

// Each bad input must fail and leave the target layout exactly as it was, which the checks after
// the decode confirm.
TEST(BarLayoutRecord, RefusesBytesThatAreNoLayout) {
    std::vector<uint8_t> bytes = EncodeBarLayout(Sample());
    BarLayout untouched;
    untouched.bars = {{1, 1, kBarDockLeft, {}}};
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"short by one", {bytes.begin(), bytes.end() - 1}},
        {"one byte more",
         [&] {
             auto b = bytes;
             // One trailing byte is enough to refuse: the length must match the count exactly.
             b.push_back(0);
             return b;
         }()},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count too large",
         [] {
             BarLayout many;
             // Seventeen bars encode well-formed bytes whose count alone is too large.
             many.bars.resize(17);
             return EncodeBarLayout(many);
         }()},
        {"side out of range",
         [&] {
             auto b = bytes;
             // Byte 12 is the low byte of the first bar's side field (after the 4-byte count, its
             // id and its visible flag); 9 is no side value.
             b[4 + 8] = 9;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        // A fresh copy of the one-bar layout for each case, so a decode that wrote into it before
        // refusing is caught.
        BarLayout layout = untouched;
        EXPECT_FALSE(DecodeBarLayout(c.data.data(), int32_t(c.data.size()), layout)) << c.name;
        ASSERT_EQ(layout.bars.size(), 1u) << c.name;
        EXPECT_EQ(layout.bars[0].barId, 1) << c.name;
    }
    // Random bytes never read past what they give.
    std::mt19937 random(27);
    for (int i = 0; i < 2000; ++i) {
        // Up to 79 bytes; a fixed seed keeps the run repeatable.
        std::vector<uint8_t> noise(random() % 80);
        for (uint8_t& b : noise) b = uint8_t(random());
        if (noise.size() >= 4) {
            // A count of 0, 1 or 2 gives some inputs a chance to decode: a count of 1 needs
            // exactly 32 bytes, for example.
            noise[0] = uint8_t(random() % 3);
            noise[1] = noise[2] = noise[3] = 0;
        }
        BarLayout layout;
        if (DecodeBarLayout(noise.data(), int32_t(noise.size()), layout)) {
            // A layout that decodes re-encodes to the input's size, so the decoder read the whole
            // input and nothing past it.
            EXPECT_EQ(EncodeBarLayout(layout).size(), noise.size());
        }
    }
}

TEST(ProjectBarRecord, RoundTripsAndRefusesOtherLengths) {
    ProjectBarState state{210, 330, 240, 500, 300, 280};
    uint8_t bytes[kProjectBarStateSize];
    EncodeProjectBarState(state, bytes);
    ProjectBarState back;
    ASSERT_TRUE(DecodeProjectBarState(bytes, kProjectBarStateSize, back));
    EXPECT_EQ(back.vertWidth, 240);
    EXPECT_EQ(back.floatHeight, 280);
    // One byte short and a null pointer are both refused.
    EXPECT_FALSE(DecodeProjectBarState(bytes, kProjectBarStateSize - 1, back));
    EXPECT_FALSE(DecodeProjectBarState(nullptr, kProjectBarStateSize, back));

    // Sizes below the bar's minimum are raised to it.
    QMainWindow frame;
    CProjectBar bar(&frame);
    ASSERT_TRUE(bar.Create("Project", &frame, 200, 320, CProjectBar::kBarId));
    // Fields in order are horizontal width and height, vertical width and height, floating width
    // and height; 10, 10, 0 and -5 are below the minimums, while 2000 is kept as given.
    bar.LoadState(ProjectBarState{10, 10, 50, 2000, 0, -5});
    const ProjectBarState kept = bar.SaveState();
    EXPECT_EQ(kept.horzWidth, CProjectBar::kMinWidth);
    EXPECT_EQ(kept.horzHeight, CProjectBar::kMinHeight);
    EXPECT_EQ(kept.vertHeight, 2000);
    EXPECT_EQ(kept.floatHeight, CProjectBar::kMinHeight);
}

TEST(BarLayoutOnAFrame, CapturedAndAppliedBarsKeepSideRowsAndVisibility) {
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    QToolBar* bars[3];
    for (int i = 0; i < 3; ++i) {
        bars[i] = new QToolBar(&frame);
        bars[i]->addAction(QString::number(i));
        plat::SetControlId(bars[i], 134 + i);
        frame.addToolBar(Qt::TopToolBarArea, bars[i]);
    }
    auto* dock = new QDockWidget(&frame);
    plat::SetControlId(dock, 137);
    dock->setWidget(new QWidget);
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    frame.resize(800, 600);
    frame.show();

    BarLayout layout;
    // Listed out of id order; bar 135's top of 28 against 134's top of 0 puts it on a second row.
    layout.bars = {{136, 1, kBarDockBottom, {0, 570, 100, 596}},
                   {135, 1, kBarDockTop, {0, 28, 100, 54}},
                   {134, 1, kBarDockTop, {0, 0, 100, 26}},
                   {137, 0, kBarDockRight, {600, 60, 800, 560}}};
    ApplyBarLayout(frame, layout);
    // The frame settles its bars' geometry only after the events run.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.toolBarArea(bars[2]), Qt::BottomToolBarArea);
    EXPECT_EQ(frame.toolBarArea(bars[1]), Qt::TopToolBarArea);
    EXPECT_TRUE(frame.toolBarBreak(bars[1])) << "Edit sits on a row below File";
    EXPECT_LT(bars[0]->geometry().top(), bars[1]->geometry().top());
    EXPECT_EQ(frame.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_FALSE(dock->isVisible());

    // The bars come back in the order of the ids asked for, so index 2 is 136 and index 3 is the
    // dock.
    const BarLayout captured = CaptureBarLayout(frame, {134, 135, 136, 137, 999});
    ASSERT_EQ(captured.bars.size(), 4u) << "a bar the frame lacks is passed over";
    EXPECT_EQ(captured.bars[2].side, kBarDockBottom);
    EXPECT_EQ(captured.bars[3].side, kBarDockRight);
    EXPECT_EQ(captured.bars[3].visible, 0);
    EXPECT_EQ(FindFrameBar(frame, 999), nullptr);
}

}  // namespace
