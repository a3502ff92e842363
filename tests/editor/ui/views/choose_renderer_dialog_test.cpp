// Dialog 153: the plug-ins of the folder in the 2-D and the 3-D list by
// their capability bits, the ones in use checked, one checked row per list
// that a click cannot take away, OK taking the checked rows, and closing
// the dialog choosing nothing.

#include "editor/ui/views/choose_renderer_dialog.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/views/views_test_support.h"

using namespace views_test;

namespace {

// Adds nothing to ViewWindowTest; each test takes its plug-ins from TestPluginFolder() or from an
// empty temporary folder.
class ChooseRendererDialogTest : public ViewWindowTest {};

// Casts without a check, so the id must name one of the dialog's tree lists (kList2D or kList3D).
QTreeWidget* List(plat::DialogBase& dialog, int id) {
    return static_cast<QTreeWidget*>(dialog.GetDlgItem(id));
}

// Gives the index of the name in Rows(id), or -1 when it is not listed; in the 2-D list of the
// first test, "BYXTwin.DLL" is at 4.
int RowOf(CChooseRendererDlg& dialog, int id, const std::string& name) {
    const auto rows = dialog.Rows(id);
    const auto at = std::find(rows.begin(), rows.end(), name);
    return at == rows.end() ? -1 : int(at - rows.begin());
}

// Collects, in row order, the rows whose first column is Qt::Checked; an empty list gives an empty
// vector.
std::vector<int> CheckedRows(QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked) rows.push_back(i);
    return rows;
}

}  // namespace

TEST_F(ChooseRendererDialogTest, ListsByCapabilityWithTheNamesInUseChecked) {
    // The 3-D name passed is "byxbase.so", yet the test expects row 0, "BYXBase.DLL", to be
    // checked and to be chosen.
    CChooseRendererDlg dialog("BYXTwin.DLL", "byxbase.so", TestPluginFolder());
    // Runs while the dialog is shown; returning IDOK closes it as OK without pressing the button.
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Choose BYX Object");
        // Both lists are sorted by name; BYXOnly3D appears only in the 3-D list.
        const std::vector<std::string> twoD = {"BYXBase.DLL", "BYXForget.DLL", "BYXNoObject.DLL",
                                               "BYXThrow.DLL", "BYXTwin.DLL"};
        const std::vector<std::string> threeD = {"BYXBase.DLL",   "BYXForget.DLL", "BYXNoObject.DLL",
                                                 "BYXOnly3D.DLL", "BYXThrow.DLL",  "BYXTwin.DLL"};
        EXPECT_EQ(dialog.Rows(CChooseRendererDlg::kList2D), twoD);
        EXPECT_EQ(dialog.Rows(CChooseRendererDlg::kList3D), threeD);
        // Row 4 is BYXTwin.DLL, the 2-D name in use.
        EXPECT_EQ(CheckedRows(List(d, CChooseRendererDlg::kList2D)), std::vector<int>{4});
        EXPECT_EQ(CheckedRows(List(d, CChooseRendererDlg::kList3D)), std::vector<int>{0});
        EXPECT_EQ(List(d, CChooseRendererDlg::kList2D)->headerItem()->text(0).toStdString(), "BYX Object");
        EXPECT_EQ(List(d, CChooseRendererDlg::kList2D)->columnWidth(0), 120);
        EXPECT_EQ(plat::GetDlgItemText(&d, 1), "OK");
        // OK has id 1; there is no control with id 2.
        EXPECT_EQ(d.GetDlgItem(2), nullptr) << "there is no Cancel button";
        return plat::IDOK;
    });
    // Chosen2D and Chosen3D are read only after DoModal has returned.
    ASSERT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_EQ(dialog.Chosen2D(), "BYXTwin.DLL");
    EXPECT_EQ(dialog.Chosen3D(), "BYXBase.DLL");
}

TEST_F(ChooseRendererDialogTest, OneRowStaysCheckedAndOkTakesIt) {
    // The 3-D name is empty, so no 3-D row starts checked.
    char name2D[kRendererNameSize] = "BYXBase.DLL", name3D[kRendererNameSize] = "";
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        auto& dialog = static_cast<CChooseRendererDlg&>(d);
        QTreeWidget* list = List(d, CChooseRendererDlg::kList2D);
        const int base = RowOf(dialog, CChooseRendererDlg::kList2D, "BYXBase.DLL");
        const int twin = RowOf(dialog, CChooseRendererDlg::kList2D, "BYXTwin.DLL");
        // Checking another row unchecks the first.
        list->topLevelItem(twin)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(CheckedRows(list), std::vector<int>{twin});
        // A click on the checked row leaves it checked.
        list->topLevelItem(twin)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(CheckedRows(list), std::vector<int>{twin});
        EXPECT_EQ(dialog.CheckedRow(CChooseRendererDlg::kList2D), twin);
        (void)base;
        // Nothing is checked in the 3-D list.
        EXPECT_TRUE(CheckedRows(List(d, CChooseRendererDlg::kList3D)).empty());
        EXPECT_TRUE(plat::ClickDialogButton(&d, plat::IDOK));
        return plat::IDOK;
    });
    // Returns 1 after OK and writes the checked names into the caller's buffers.
    ASSERT_EQ(ChooseRendererPlugins(name2D, name3D, TestPluginFolder().c_str()), 1);
    EXPECT_STREQ(name2D, "BYXTwin.DLL");
    // With no checked 3-D row, OK writes BYXBase.DLL.
    EXPECT_STREQ(name3D, "BYXBase.DLL") << "a list without a checked row gives the default";
}

TEST_F(ChooseRendererDialogTest, ClosingTheDialogChoosesNothing) {
    char name2D[kRendererNameSize] = "BYXTwin.DLL", name3D[kRendererNameSize] = "BYXTwin.DLL";
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        // This check never reaches the buffers, because the answer is IDCANCEL.
        List(d, CChooseRendererDlg::kList2D)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        return plat::IDCANCEL;
    });
    // Closing gives 0 and leaves both buffers as they were.
    EXPECT_EQ(ChooseRendererPlugins(name2D, name3D, TestPluginFolder().c_str()), 0);
    EXPECT_STREQ(name2D, "BYXTwin.DLL");
    EXPECT_STREQ(name3D, "BYXTwin.DLL");
    // An empty folder lists nothing; OK then gives the default names.
    testing_support::TempDir empty;
    plat::ScopedDialogAnswerer ok([](plat::DialogBase& d) {
        EXPECT_EQ(List(d, CChooseRendererDlg::kList2D)->topLevelItemCount(), 0);
        return plat::IDOK;
    });
    // With both lists empty, OK still returns 1 and writes BYXBase.DLL into both buffers.
    ASSERT_EQ(ChooseRendererPlugins(name2D, name3D, empty.path().c_str()), 1);
    EXPECT_STREQ(name2D, "BYXBase.DLL");
    EXPECT_STREQ(name3D, "BYXBase.DLL");
}
