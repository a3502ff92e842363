// A screenshot of the compiler's dialog on the offscreen platform: the
// controls are where the dialog template puts them, with their texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "compiler/shell/map_compiler_dialog.h"
#include "platform/ui/control_id.h"
#include "platform/ui/top_most.h"
#include "tests/compiler/shell/shell_test_support.h"

namespace {

// True when the area holds pixels darker than the dialog's background (text
// or frames were drawn there).
bool HasDarkPixels(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110) return true;
    return false;
}

TEST(MapCompilerDialogScreenshot, ControlsAndTexts) {
    shell_test::ResetCompilerState();
    StageBodies bodies;
    for (StageBody& body : bodies) body = [] {};
    MapCompilerSetup setup;
    setup.bodies = bodies;
    MapCompilerDialog dialog(std::move(setup));
    ASSERT_TRUE(dialog.Initialise(""));  // invalid arguments: the usage texts
    dialog.show();
    ASSERT_TRUE(shell_test::PumpUntil([&] { return dialog.RunOver(); }));
    dialog.ProgressTimerProc();

    EXPECT_EQ(dialog.windowTitle(), "Map Compiler");
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(plat::IsTopMost(&dialog));
    // 227 x 120 dialog units in "MS Sans Serif" 8.
    EXPECT_EQ(dialog.size(), QSize(341, 195));

    struct Expected {
        int id;
        const char* type;
        QRect pixels;
    };
    const Expected controls[] = {
        {kControlButton, "QPushButton", QRect(263, 8, 69, 23)},
        {kControlStageLabel, "QLabel", QRect(8, 8, 240, 15)},
        {kControlProgress, "QProgressBar", QRect(9, 171, 302, 16)},
        {kControlHeartbeat, "QRadioButton", QRect(314, 171, 15, 16)},
    };
    for (const Expected& expected : controls) {
        SCOPED_TRACE(expected.id);
        QWidget* control = plat::GetDlgItem(&dialog, expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(expected.type));
        EXPECT_EQ(control->geometry(), expected.pixels);
        EXPECT_TRUE(control->isVisible());
    }
    // The log shows whole rows only, so it ends above the progress bar.
    QWidget* list = plat::GetDlgItem(&dialog, kControlLog);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->inherits("QListWidget"));
    EXPECT_EQ(list->pos(), QPoint(9, 33));
    EXPECT_EQ(list->width(), 323);
    EXPECT_LE(list->height(), 146);
    EXPECT_GT(list->height(), 100);
    EXPECT_LT(list->geometry().bottom(), plat::GetDlgItem(&dialog, kControlProgress)->geometry().top());

    auto* button = qobject_cast<QPushButton*>(plat::GetDlgItem(&dialog, kControlButton));
    auto* label = qobject_cast<QLabel*>(plat::GetDlgItem(&dialog, kControlStageLabel));
    auto* log = qobject_cast<QListWidget*>(plat::GetDlgItem(&dialog, kControlLog));
    EXPECT_EQ(button->text(), "Ok");
    EXPECT_EQ(label->text(), "Ok");
    ASSERT_GT(log->count(), 3);
    EXPECT_EQ(log->item(0)->text(), "LVX to LVC Compiler V5.24 (LVC6)");
    EXPECT_EQ(log->item(1)->text(), " ");
    EXPECT_EQ(log->item(2)->text(), " Usage: MAPFILE -pal PALFILE [OPTIONS]");
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The caret is on the last line; no line is selected.
    EXPECT_EQ(log->currentRow(), log->count() - 1);
    EXPECT_TRUE(log->selectedItems().isEmpty());

    QImage shot = dialog.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(341, 195));
    const char* build = std::getenv("ZIV_BUILD_DIR");
    if (build) shot.save(QDir(QString::fromLocal8Bit(build)).filePath("map_compiler_dialog.png"));
    // Text drawn in the button, the label and the log.
    EXPECT_TRUE(HasDarkPixels(shot, button->geometry().adjusted(4, 4, -4, -4)));
    EXPECT_TRUE(HasDarkPixels(shot, label->geometry()));
    EXPECT_TRUE(HasDarkPixels(shot, log->geometry().adjusted(3, 3, -20, -3)));

    dialog.done(0);
    shell_test::ResetCompilerState();
}

}  // namespace
