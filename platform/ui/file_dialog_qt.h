#pragma once
// The Qt side of the common file dialogs (file_dialog.h): how a request
// becomes a QFileDialog and what the dialog's choice becomes. RunFileDialog
// uses both; tests check them on a dialog they make themselves.
#include <string>
#include <vector>

#include "platform/ui/file_dialog.h"

class QFileDialog;

namespace plat {

// Mode, filters (the request's pair selected), folder (found without regard
// to case, either separator), file name and options.
void ConfigureQtFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The chosen paths as file-system bytes; one unless the request allows
// several.
std::vector<std::string> ChosenFiles(const QFileDialog& dialog, const FileDialogRequest& request);
// A save's choice that the dialog names by another file than the one it
// stands for (a name that is not UTF-8): whether that file, when it exists,
// may be replaced, asked as the dialog asks about its own.
bool MayReplaceChosen(const QFileDialog& dialog, const FileDialogRequest& request,
                      const std::vector<std::string>& chosen);

}  // namespace plat
