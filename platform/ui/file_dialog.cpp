/*
 * Runs the common open and save dialogs. A request's filter string is split into description and
 * pattern pairs, which become Qt name filters. A QFileDialog is set up from the request, and its
 * selection is turned back into file-system byte paths. When a test answerer fills the
 * process-wide slot, it replaces the dialog entirely, and its answer is trimmed and completed as
 * the dialog's would be. On the offscreen platform without an answerer, every request is
 * cancelled.
 */
#include "platform/ui/file_dialog.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <utility>

#include "platform/os/case_lookup.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/chosen_path.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/file_dialog_qt.h"
#include "platform/ui/message_box.h"

namespace plat {

namespace {

// A function-local static made on first use; when it is empty there is no answerer.
// ScopedFileDialogAnswerer swaps its contents.
FileDialogAnswerer& CurrentAnswerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The `<=` lets a trailing '|' yield an empty last part. Example: "Text|*.txt||" splits into
    // "Text", "*.txt", "", "", and the empty pair then ends the list.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos) {
            parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> pairs;
    // A last description with no pattern part after it is ignored, because i + 1 must stay in
    // range.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter pair;
        pair.description = std::string(Trim(parts[i]));
        std::string_view patterns = parts[i + 1];
        size_t from = 0;
        // Empty pieces are dropped, so "*.a; ;*.b" yields only "*.a" and "*.b".
        while (from <= patterns.size()) {
            size_t semi = patterns.find(';', from);
            if (semi == std::string_view::npos) semi = patterns.size();
            const std::string_view one = Trim(patterns.substr(from, semi - from));
            if (!one.empty()) pair.patterns.emplace_back(one);
            from = semi + 1;
        }
        // Stops at the first pair lacking a description or patterns; any pairs after it are
        // dropped, even well-formed ones.
        if (pair.description.empty() || pair.patterns.empty()) break;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::string QtNameFilter(const FileFilter& filter) {
    std::string joined;
    for (const std::string& pattern : filter.patterns) {
        if (!joined.empty()) joined += ' ';
        joined += pattern;
    }
    // Qt takes the patterns from the parentheses at the end of the name;
    // those of the description only repeat what it shows, not always truly.
    std::string description = filter.description;
    // Example: "Levels (*.lvx)" with patterns "*.lvx" and "*.bak" becomes "Levels (*.lvx *.bak)".
    // A description that is only "(*.x)" trims to empty and takes the joined patterns instead:
    // "*.x (*.x)".
    if (!description.empty() && description.back() == ')') {
        const size_t open = description.rfind('(');
        if (open != std::string::npos)
            description = std::string(Trim(std::string_view(description).substr(0, open)));
    }
    if (description.empty()) description = joined;
    return description + " (" + joined + ")";
}

std::vector<std::string> QtNameFilters(std::string_view filter) {
    std::vector<std::string> names;
    for (const FileFilter& pair : ParseFileFilter(filter)) names.push_back(QtNameFilter(pair));
    return names;
}

void ConfigureQtFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(FromAnsi(request.title));
    // Folders come from level files and settings as often as from typing.
    if (!request.initialFolder.empty())
        dialog.setDirectory(QFile::decodeName(ResolvePath(request.initialFolder).c_str()));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open that allows neither multiple files nor OFN_FILEMUSTEXIST uses AnyFile, so it may
    // return a name that does not exist.
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.multiSelect())
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.flags & OFN_FILEMUSTEXIST)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own overwrite question is on only for saves with OFN_OVERWRITEPROMPT; MayReplaceChosen
    // counts on it having asked about the file it shows.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     request.save && !(request.flags & OFN_OVERWRITEPROMPT));
    QStringList filters;
    for (const std::string& name : QtNameFilters(request.filter)) filters << FromAnsi(name);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based. Zero, a negative value or one past the end falls back to the
        // first pair; for example, 3 with two filters selects filters[0].
        const int index =
            request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    dialog.setDefaultSuffix(FromAnsi(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
}

std::vector<std::string> ChosenFiles(const QFileDialog& dialog, const FileDialogRequest& request) {
    std::vector<std::string> chosen;
    for (const QString& path : dialog.selectedFiles())
        chosen.push_back(ChosenPathBytes(path, request.fileName));
    // Cut to the first path whenever the request is single-choice, whatever the dialog returned.
    if (!request.multiSelect() && chosen.size() > 1) chosen.resize(1);
    return chosen;
}

bool MayReplaceChosen(const QFileDialog& dialog, const FileDialogRequest& request,
                      const std::vector<std::string>& chosen) {
    if (!request.save || !(request.flags & OFN_OVERWRITEPROMPT) || chosen.empty()) return true;
    const QStringList shown = dialog.selectedFiles();
    // The dialog asked already about the file it names itself.
    if (shown.isEmpty() || QFile::encodeName(shown.front()).toStdString() == chosen.front()) return true;
    struct stat info {};
    // If lstat fails, nothing would be replaced. Because lstat does not follow links, a dangling
    // link still counts as existing.
    if (::lstat(chosen.front().c_str(), &info) != 0) return true;
    const QString text =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(shown.front()).fileName());
    // No is the default button. A false result makes RunFileDialog show the dialog again.
    return ShowMessageBox(const_cast<QFileDialog*>(&dialog), text, dialog.windowTitle(),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

std::string WithDefaultExtension(std::string path, std::string_view extension) {
    const size_t slash = path.find_last_of("/\\");
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    // The dot is searched for only from the file name onward. So "a.b/c" with "lvx" becomes
    // "a.b/c.lvx", "dir/level.old" is kept as it is, and "dir/" is unchanged because its name is
    // empty.
    if (extension.empty() || name == path.size() || path.find('.', name) != std::string::npos) return path;
    return path + "." + std::string(extension);
}

std::vector<std::string> RunFileDialog(const FileDialogRequest& request) {
    std::vector<std::string> chosen;
    if (CurrentAnswerer()) {
        chosen = CurrentAnswerer()(request);
        // No dialog is shown on this path. Only saves get the default extension; paths for an open
        // are returned as answered.
        if (!request.multiSelect() && chosen.size() > 1) chosen.resize(1);
        // What the user typed, completed as the dialog itself completes it.
        if (request.save)
            for (std::string& path : chosen) path = WithDefaultExtension(path, request.defaultExtension);
        return chosen;
    }
    // Returning an empty result here counts as Cancel and avoids entering exec, which nobody could
    // answer.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "file dialog cancelled: nobody can choose a file on the offscreen platform\n");
        return chosen;
    }
    QFileDialog dialog;
    ConfigureQtFileDialog(dialog, request);
    CancelMouseCapture();
    // Each accepted choice that the user declines to overwrite reopens the same dialog with its
    // state kept; Cancel ends the loop with an empty result.
    while (dialog.exec() == QDialog::Accepted) {
        chosen = ChosenFiles(dialog, request);
        if (MayReplaceChosen(dialog, request, chosen)) return chosen;
    }
    return {};
}

ScopedFileDialogAnswerer::ScopedFileDialogAnswerer(FileDialogAnswerer answerer)
    : previous_(std::exchange(CurrentAnswerer(), std::move(answerer))) {}

ScopedFileDialogAnswerer::~ScopedFileDialogAnswerer() {
    CurrentAnswerer() = std::move(previous_);
}

}  // namespace plat
