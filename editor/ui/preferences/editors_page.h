#pragma once
// The Editors page (dialog 180): for each resource file type the editor can
// open from its project tree, whether the file opens in the program the
// desktop associates with its extension, in a program and command the user
// names, or not at all. The page works on copies of the file-type table and
// of the user programs and hands them to SetProgramAssociations at Apply
// (and at the dialog's OK).

#include <string>
#include <vector>

#include "editor/document/settings/settings_file_types.h"
#include "editor/ui/preferences/prefs_page.h"

class CFlatButton;

class CEditorsPage : public CPrefsPage {
public:
    static constexpr int kDialogId = 180;
    static constexpr int kFileList = 1421;
    static constexpr int kNotExecutable = 1422;
    static constexpr int kUserDefined = 1423;
    static constexpr int kSystemDefault = 1424;
    static constexpr int kCommandEdit = 1425;
    static constexpr int kProgramLabel = 1427;
    static constexpr int kCommandLabel = 1428;
    static constexpr int kOpenWithLabel = 1429;
    static constexpr int kProgramEdit = 1088;
    static constexpr int kChooseProgram = 1281;

    CEditorsPage();

    void Undo() override {}
    void LoadDefaults() override {}
    void Apply() override;
    void CancelIfModified() override {}
    void Activate(int shown) override;

    const std::vector<FileTypeRow>& Rows() const { return rows_; }
    const std::vector<ProgramCommand>& Programs() const { return programs_; }
    int SelectedRow() const { return selected_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    void SelectLine(int line);
    // The radio of a mode (0 for none) checked, the edits filled and
    // enabled for it.
    void ShowMode(int radio);
    ProgramCommand* SelectedProgram();
    void ChooseProgram();
    void TakeEditText(int id);

    std::vector<FileTypeRow> rows_;
    std::vector<ProgramCommand> programs_;
    int selected_ = -1;
    bool updating_ = false;
    CFlatButton* choose_ = nullptr;
};

plat::DialogTemplate EditorsPageTemplate();

// The list line of a file-type pattern: ".skr     [script files]".
std::string FileTypeListLine(const char* pattern);
