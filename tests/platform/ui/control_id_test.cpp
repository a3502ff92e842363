// Controls found by their dialog ids.
#include "platform/ui/control_id.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

namespace {

TEST(ControlId, FindsControlsByTheirIds) {
    QDialog dialog;
    auto* button = new QPushButton(&dialog);
    auto* inner = new QWidget(&dialog);
    auto* nested = new QPushButton(inner);
    plat::SetControlId(button, 2);
    plat::SetControlId(nested, 1004);
    EXPECT_EQ(plat::ControlId(button), 2);
    // A widget never given an id reads 0.
    EXPECT_EQ(plat::ControlId(inner), 0);
    EXPECT_EQ(plat::GetDlgItem(&dialog, 2), button);
    // The search reaches controls nested inside child widgets, not only direct children.
    EXPECT_EQ(plat::GetDlgItem(&dialog, 1004), nested);
    // An id no control has gives null.
    EXPECT_EQ(plat::GetDlgItem(&dialog, 5), nullptr);
}

}  // namespace
