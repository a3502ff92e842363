#pragma once
// Pieces of the Preferences tests: the dialog opened without a modal loop
// (or run modally with an answerer), driven by mouse and key events sent to
// its real controls, and a fixture that puts the settings, the shortcut
// table, the file types, the view table and the remembered page back after
// each test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/view_table.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/preferences/preferences_dlg.h"
#include "editor/ui/preferences/prefs_page.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/message_box.h"
#include "tests/support/widget_input.h"

namespace prefs_test {

using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;

inline void ResetPreferencesState() {
    ResetSettingsForTests();
    ResetViewTableForTests();
    ResetCommandTableForTests();
    ResetRememberedDialogFolders();
    CPreferencesDlg::SetLastPageIndex(0);
    gLevelState.displayFlags = 0;
}

// A click where the user would click: the box of a check box or radio
// button, the middle of anything else.
inline void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    const bool box = qobject_cast<QAbstractButton*>(control) &&
                     (plat::ControlStyle(control) & plat::BS_TYPEMASK) != plat::BS_PUSHBUTTON &&
                     (plat::ControlStyle(control) & plat::BS_TYPEMASK) != plat::BS_DEFPUSHBUTTON;
    MouseClick(control, box ? QPoint(6, control->height() / 2) : control->rect().center());
    PumpEvents();
}

inline void Click(QWidget* dialog, int id) {
    Click(plat::GetDlgItem(dialog, id));
}

// A click on a list row.
inline void ClickRow(QWidget* listControl, int row) {
    auto* list = qobject_cast<QListWidget*>(listControl);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    PumpEvents();
    MouseClick(list->viewport(), list->visualItemRect(list->item(row)).center());
    PumpEvents();
}

inline void Key(QWidget* control, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    KeyClick(control, qtKey, QString(), modifiers);
    PumpEvents();
}

// A press and release on the slider's thumb, which leaves it where it is.
inline void ClickThumb(QWidget* control) {
    auto* slider = qobject_cast<QSlider*>(control);
    ASSERT_NE(slider, nullptr);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->orientation() == Qt::Vertical;
    option.subControls = QStyle::SC_SliderHandle;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    MousePress(slider, handle.center());
    MouseRelease(slider, handle.center());
    PumpEvents();
}

inline int SliderPos(QWidget* dialog, int id) {
    return plat::TrackBar_GetPos(plat::GetDlgItem(dialog, id));
}

inline std::string Text(QWidget* dialog, int id) {
    return plat::GetDlgItemText(dialog, id);
}

inline bool Enabled(QWidget* dialog, int id) {
    QWidget* control = plat::GetDlgItem(dialog, id);
    return control && control->isEnabled();
}

inline int Checked(QWidget* dialog, int id) {
    return plat::IsDlgButtonChecked(dialog, id);
}

// The message boxes shown, their texts recorded and answered with OK.
class MessageBoxes {
public:
    MessageBoxes()
        : answerer_([this](const plat::MessageBoxRequest& request) {
              texts.push_back(plat::ToAnsi(request.text));
              return plat::IDOK;
          }) {}
    std::vector<std::string> texts;

private:
    plat::ScopedMessageBoxAnswerer answerer_;
};

class PrefsTest : public testing::Test {
protected:
    void SetUp() override { ResetPreferencesState(); }
    void TearDown() override {
        dialog.reset();
        ResetPreferencesState();
    }

    // The dialog built and shown as the modal run shows it, without the
    // modal loop: the test drives it and presses OK or Cancel itself.
    CPreferencesDlg& Open() {
        dialog = std::make_unique<CPreferencesDlg>();
        dialog->CreateModeless(nullptr);
        dialog->show();
        PumpEvents();
        return *dialog;
    }

    // The page shown after a click on its tab.
    void ShowTab(int index) {
        CPageTabCtrl* tabs = dialog->Tabs();
        MouseClick(tabs->TabBar(), tabs->TabRect(index).center());
        PumpEvents();
    }

    void Press(int id) { Click(dialog.get(), id); }
    bool ButtonEnabled(int id) const { return Enabled(dialog.get(), id); }
    // Default, Undo and Apply as enabled.
    std::vector<bool> Buttons() const {
        return {ButtonEnabled(CPreferencesDlg::kDefaultButton), ButtonEnabled(CPreferencesDlg::kUndoButton),
                ButtonEnabled(CPreferencesDlg::kApplyButton)};
    }

    std::unique_ptr<CPreferencesDlg> dialog;
};

}  // namespace prefs_test
