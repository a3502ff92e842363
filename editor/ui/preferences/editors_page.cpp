/*
 * Runs the Editors preferences page, which sets how each resource file type is opened: with the
 * system's associated program, with a user program and command, or not at all. OnInitDialog copies
 * the global file-type rows into rows_ and gives each row its own entry in programs_, so edits
 * change only these copies until Apply passes both arrays to SetProgramAssociations. Choosing a
 * list line selects a row, and ShowMode sets the radios, enables the fields and fills the program
 * and command edits. The updating_ flag marks text the page writes itself, so edit-change notices
 * store only what the user typed into the selected row's record.
 */
#include "editor/ui/preferences/editors_page.h"

#include <QLineEdit>
#include <cstring>

#include "editor/document/resources/file_dialogs.h"
#include "editor/document/resources/resource_kinds.h"
#include "editor/document/settings/settings_sections.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/icon_resources.h"
#include "editor/ui/controls/shared_drawing.h"
#include "platform/os/file_associations.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kProgramDialogKind = 13;
constexpr const char* kDefaultCommand = "\"%1\"";

// Mode of a row and its radio.
int RadioOfMode(int32_t mode) {
    switch (mode) {
        case kOpenRegistered:
            return CEditorsPage::kSystemDefault;
        case kOpenUserProgram:
            return CEditorsPage::kUserDefined;
        case kOpenNothing:
            return CEditorsPage::kNotExecutable;
        default:
            return 0;
    }
}

// Any radio other than the first two, Not executable included, gives kOpenNothing.
int32_t ModeOfRadio(int radio) {
    switch (radio) {
        case CEditorsPage::kSystemDefault:
            return kOpenRegistered;
        case CEditorsPage::kUserDefined:
            return kOpenUserProgram;
        default:
            return kOpenNothing;
    }
}

// The pattern may fill its buffer without a terminator; strnlen bounds the read.
std::string PatternText(const char* pattern) {
    return std::string(pattern, strnlen(pattern, FileTypeRow::kPatternSize));
}

}  // namespace

// Shows the pattern from its last dot on, plus the kind's description when the whole pattern names
// a known resource kind: "*.tga" becomes ".tga" followed by five spaces and the bracketed
// description, and a pattern with no dot is shown whole.
std::string FileTypeListLine(const char* pattern) {
    const std::string text = PatternText(pattern);
    const size_t dot = text.rfind('.');
    std::string line = dot == std::string::npos ? text : text.substr(dot);
    if (const ResourceKindRow* kind = FindResourceKind(ResourceKindFromName(text.c_str())))
        line += std::string("     [") + kind->description + "]";
    return line;
}

plat::DialogTemplate EditorsPageTemplate() {
    using namespace plat;
    DialogTemplate t = PrefsPageTemplate(CEditorsPage::kDialogId, 270, 188);
    const uint32_t text = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    t.controls = {
        {kStaticClass, -1, "Resource File:", 7, 4, 120, 8, text, 0},
        {kListBoxClass, CEditorsPage::kFileList, "", 7, 14, 120, 168,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {kStaticClass, CEditorsPage::kOpenWithLabel, "Open with:", 135, 14, 100, 8, text, 0},
        {kButtonClass, CEditorsPage::kSystemDefault, "System default", 135, 25, 100, 10, radio | WS_GROUP, 0},
        {kButtonClass, CEditorsPage::kUserDefined, "User defined", 135, 37, 100, 10, radio, 0},
        {kButtonClass, CEditorsPage::kNotExecutable, "Not executable", 135, 49, 100, 10, radio, 0},
        {kStaticClass, CEditorsPage::kProgramLabel, "Open with:", 135, 68, 100, 8, text | WS_GROUP, 0},
        {kEditClass, CEditorsPage::kProgramEdit, "", 135, 78, 110, 13, edit, 0},
        {kButtonClass, CEditorsPage::kChooseProgram, "", 248, 78, 16, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {kStaticClass, CEditorsPage::kCommandLabel, "Command:", 135, 97, 100, 8, text, 0},
        {kEditClass, CEditorsPage::kCommandEdit, "", 135, 107, 129, 13, edit, 0},
    };
    return t;
}

CEditorsPage::CEditorsPage() : CPrefsPage(EditorsPageTemplate()) {}

bool CEditorsPage::OnInitDialog() {
    // Stays set through all of setup, so change notices raised while the page is filled are not
    // stored.
    updating_ = true;
    choose_ = BindDialogButton<CFlatButton>(this, kChooseProgram);
    if (choose_) {
        choose_->LoadIcons(kIconChooseFile);
        choose_->SetHoverBackColor(g_clrLight, 0);
        choose_->SetFlat(true);
        choose_->SetHoverFrame(true);
        choose_->SetTooltipById(kStrChooseFile, true);
    }
    QWidget* list = GetDlgItem(kFileList);
    plat::ListBox_ResetContent(list);
    rows_.clear();
    programs_.clear();
    const int count = CountFileTypeRows();
    for (int i = 0; i < count; ++i) {
        const FileTypeRow& live = gFileTypes[static_cast<size_t>(i)];
        plat::ListBox_AddString(list, FileTypeListLine(live.pattern));
        ProgramCommand record;
        // Each row starts with the default command; only a user-program row with an in-range
        // program index copies its global record instead.
        CopySettingsText(record.command, kDefaultCommand);
        if (live.mode == kOpenUserProgram && live.program >= 0 &&
            live.program < static_cast<int32_t>(gProgramCommands.size()))
            record = gProgramCommands[static_cast<size_t>(live.program)];
        programs_.push_back(record);
        FileTypeRow row = live;
        // Row i now points to programs_[i], one record per row, so editing one row never touches
        // another's record.
        row.program = static_cast<int32_t>(programs_.size() - 1);
        rows_.push_back(row);
    }
    selected_ = -1;
    // Nothing is selected yet: radio 0 disables the controls and empties the edits.
    ShowMode(0);
    updating_ = false;
    return true;
}

void CEditorsPage::Activate(int shown) {
    if (!shown) return;
    // Default and Undo stay disabled while this page shows; only Apply is offered.
    EnableOwnerButton(kPrefsDefaultButton, false);
    EnableOwnerButton(kPrefsUndoButton, false);
    EnableOwnerButton(kPrefsApplyButton, true);
}

void CEditorsPage::Apply() {
    SetProgramAssociations(rows_.data(), static_cast<int>(rows_.size()), programs_.data(),
                           static_cast<int>(programs_.size()));
}

ProgramCommand* CEditorsPage::SelectedProgram() {
    // Null when no row is selected or the row's program index is out of range; callers then do
    // nothing.
    if (selected_ < 0 || selected_ >= static_cast<int>(rows_.size())) return nullptr;
    const int32_t program = rows_[static_cast<size_t>(selected_)].program;
    if (program < 0 || program >= static_cast<int32_t>(programs_.size())) return nullptr;
    return &programs_[static_cast<size_t>(program)];
}

void CEditorsPage::SelectLine(int line) {
    if (line < 0 || line >= static_cast<int>(rows_.size())) {
        selected_ = -1;
        ShowMode(0);
        return;
    }
    selected_ = line;
    ShowMode(RadioOfMode(rows_[static_cast<size_t>(line)].mode));
}

void CEditorsPage::ShowMode(int radio) {
    // The earlier value is put back at the end, so a call made inside another guarded section
    // leaves the guard on.
    const bool wasUpdating = updating_;
    updating_ = true;
    plat::CheckRadioButton(this, kNotExecutable, kSystemDefault, radio);
    const bool system = radio == kSystemDefault;
    const bool user = radio == kUserDefined;
    for (int id : {kProgramLabel, kProgramEdit, kCommandLabel, kCommandEdit})
        plat::EnableDlgItem(this, id, system || user);
    plat::EnableDlgItem(this, kChooseProgram, user);
    // With radio 0, meaning no row, even the mode radios are disabled.
    for (int id : {kOpenWithLabel, kSystemDefault, kUserDefined, kNotExecutable})
        plat::EnableDlgItem(this, id, radio != 0);
    std::string program;
    std::string command;
    // For System default the texts come from the system association of the extension after the
    // last dot, so "*.wav" looks up "wav"; with no dot or no association both edits stay empty.
    if (system && selected_ >= 0 && selected_ < static_cast<int>(rows_.size())) {
        const std::string pattern = PatternText(rows_[static_cast<size_t>(selected_)].pattern);
        const size_t dot = pattern.rfind('.');
        plat::AssociatedProgram found;
        if (dot != std::string::npos && plat::FindAssociatedProgram(pattern.substr(dot + 1), &found)) {
            program = found.program;
            command = found.arguments;
        }
    } else if (user) {
        if (const ProgramCommand* record = SelectedProgram()) {
            program = record->program;
            command = record->command;
        }
    }
    for (int id : {kProgramEdit, kCommandEdit}) {
        // The system texts are read-only, and because they are written under updating_ they never
        // reach the row's record.
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) edit->setReadOnly(system);
    }
    plat::SetDlgItemText(this, kProgramEdit, program);
    plat::SetDlgItemText(this, kCommandEdit, command);
    updating_ = wasUpdating;
}

void CEditorsPage::TakeEditText(int id) {
    // Changes the page makes itself are ignored.
    if (updating_) return;
    ProgramCommand* record = SelectedProgram();
    if (!record) return;
    const std::string text = plat::GetDlgItemText(this, id);
    CopySettingsText(id == kProgramEdit ? record->program : record->command, text.c_str());
}

void CEditorsPage::ChooseProgram() {
    ProgramCommand* record = SelectedProgram();
    if (!record) return;
    const std::string path = FileOpenDialog(kProgramDialogKind, nullptr);
    // An empty path means the dialog was cancelled, and the record is left as it was.
    if (path.empty()) return;
    // Guarded so the edit's change notice does not store the path a second time; the record is set
    // directly below.
    updating_ = true;
    plat::SetDlgItemText(this, kProgramEdit, path);
    updating_ = false;
    CopySettingsText(record->program, path.c_str());
}

bool CEditorsPage::OnCommand(int id, int code) {
    if (id == kFileList && code == plat::LBN_SELCHANGE) {
        SelectLine(plat::ListBox_GetCurSel(GetDlgItem(kFileList)));
        return true;
    }
    if ((id == kProgramEdit || id == kCommandEdit) && code == plat::EN_CHANGE) {
        TakeEditText(id);
        return true;
    }
    if (code != plat::BN_CLICKED) return CPrefsPage::OnCommand(id, code);
    switch (id) {
        case kSystemDefault:
        case kUserDefined:
        case kNotExecutable:
            // Clicks with no row selected do nothing, so a mode is only ever stored on the row it
            // belongs to.
            if (selected_ >= 0 && selected_ < static_cast<int>(rows_.size())) {
                rows_[static_cast<size_t>(selected_)].mode = ModeOfRadio(id);
                ShowMode(id);
            }
            return true;
        case kChooseProgram:
            ChooseProgram();
            return true;
        default:
            return CPrefsPage::OnCommand(id, code);
    }
}
