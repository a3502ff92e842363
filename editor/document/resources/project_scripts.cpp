/*
 * Reads the project's scripts without running them. ScanProject starts ScanScript on the main
 * script. ScanScript reads the whole file, wraps it in CScriptLines, pushes a frame and feeds each
 * line to RunStatement. While a file is still open ScanScript may be entered again, so frames_
 * holds the chain of open files and NextLine always reads from the innermost one. Resources are
 * added with the innermost file's current line as definition and reference. Actions stay in a
 * vector sorted by name without regard to case.
 */
#include "editor/document/resources/project_scripts.h"

#include <algorithm>

#include "editor/document/resources/resource_messages.h"
#include "editor/document/resources/script_lines.h"
#include "editor/document/resources/script_text.h"
#include "editor/document/string_ids.h"
#include "platform/os/case_lookup.h"

namespace {

// Both names are lowered as ASCII before comparing, which gives the order AddAction keeps.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return plat::AsciiLower(a) < plat::AsciiLower(b);
}

// Only the first "%s" (the file) and the first "%d" (CLex::kMaxLineSize) are filled; a missing
// placeholder leaves the text as it is.
std::string LineTooBigText(const char* file) {
    std::string text = FormatStringId(kStrLineTooBig, nullptr);
    const size_t s = text.find("%s");
    if (s != std::string::npos) text.replace(s, 2, file ? file : "");
    const size_t d = text.find("%d");
    if (d != std::string::npos) text.replace(d, 2, std::to_string(CLex::kMaxLineSize));
    return text;
}

}  // namespace

CProjectScripts::CProjectScripts(CResourceList& resources) : resources_(resources) {}

CProjectScripts::~CProjectScripts() = default;

int CProjectScripts::SetMainScript(const char* name, bool scanNow) {
    // Once set, the main script stays; later calls return 1 and do nothing.
    if (mainScript_) return 1;
    if (!name || !*name) return 1;
    const fname_t given(name);
    // Only a file whose name without folder equals the host's default script name, case ignored,
    // is taken.
    if (!plat::NamesEqualIgnoringCase(given.GetFileName(), resources_.Host().DefaultScriptName())) return 1;
    mainScript_ = resources_.AddResource(name);
    if (!mainScript_) return 1;
    // A reference with no referrer (id 0) and an unknown line.
    mainScript_->AddReference(nullptr, -1);
    int result = 0;
    if (scanNow) {
        // The tree is rebuilt only after a scan.
        result = ScanProject();
        resources_.Host().BuildProjectTree(false);
    }
    resources_.Host().SetModified();
    return result;
}

const char* CProjectScripts::GetMainScriptName() const {
    return mainScript_ ? mainScript_->GetFileName() : nullptr;
}

int CProjectScripts::ScanProject() {
    if (!mainScript_) return 0;
    const int result = ScanScript(mainScript_, kScanAll);
    // The definitions are cleared only after the whole chain of includes is read, so they are
    // available to every file of the scan.
    defines_.clear();
    return result;
}

int CProjectScripts::ScanScript(CResourceEntry* entry, int mask) {
    if (!entry) return 0;
    // A file that includes itself, directly or through others, is not read
    // again while it is being read.
    for (const Frame& frame : frames_) {
        // A cycle returns 0 with no message.
        if (frame.entry == entry) return 0;
    }
    ShowLoading(entry);
    file_t* file = entry->OpenFile();
    unsigned char* bytes = nullptr;
    long length = 0;
    if (file) file->GetText(&bytes, length);
    // The file is closed before any line runs, so a nested scan starts with no file of this entry
    // open.
    entry->CloseFile();
    // Owns the read text, so each return below releases it.
    const std::unique_ptr<unsigned char[]> text(bytes);
    // An empty file is treated like one that could not be read.
    if (!text || length <= 0) {
        resources_.Host().MessageBoxId(kStrCantOpenFile, entry->GetFileName());
        return 0;
    }
    CScriptLines lines(reinterpret_cast<const char*>(text.get()), length);
    // Long lines are reported; any answer but Ok abandons the file with 0.
    if (lines.HasLongLine() && resources_.Host().ButtonMessageBox(LineTooBigText(entry->GetFileName()),
                                                                  kStrOk, kStrCancel) != kStrOk)
        return 0;
    // The frame points at the local lines; this holds because the frame is popped before the
    // function returns.
    frames_.push_back({entry, &lines, mask});
    std::string line;
    while (NextLine(line)) RunStatement(line);
    frames_.pop_back();
    return 1;
}

bool CProjectScripts::NextLine(std::string& line) {
    if (frames_.empty()) return false;
    bool fresh = false;
    if (!frames_.back().lines->Next(line, &fresh)) return false;
    // References are collected only for lines Next marks fresh, and only when the innermost file's
    // mask asks for them.
    if (fresh && (frames_.back().mask & kScanFileReferences)) AddLineReferences(line);
    return true;
}

void CProjectScripts::ShowLoading(const CResourceEntry* entry) {
    resources_.Host().SetStatusText(kStrPaneStatus,
                                    FormatStringId(kStrLoading, entry->GetFileName()).c_str());
}

int CProjectScripts::CurrentLine(const CResourceEntry* source) const {
    // -1 unless the source is the innermost file, so a reference made for an outer file gets no
    // line.
    if (frames_.empty() || !source || frames_.back().entry != source) return -1;
    return frames_.back().lines->LineNumber();
}

bool CProjectScripts::IsOwnLevelFile(const char* name) const {
    const char* level = resources_.Host().LevelPath();
    if (!level) return false;
    const fname_t own(level);
    const fname_t other(name);
    // Only the names without folder are compared, case ignored; "a\X.wmp" and "b\x.WMP" count as
    // the same file.
    return own.GetFileName() && other.GetFileName() &&
           plat::NamesEqualIgnoringCase(own.GetFileName(), other.GetFileName());
}

CResourceEntry* CProjectScripts::AddScriptResource(CResourceEntry* source, const char* name) {
    if (!name || !*name || IsOwnLevelFile(name)) return nullptr;
    CResourceEntry* entry = resources_.AddResource(name);
    if (!entry) return nullptr;
    const int line = CurrentLine(source);
    entry->AddDefinition(source ? source->GetFullPath() : nullptr, line);
    entry->AddReference(source, line);
    return entry;
}

CResourceEntry* CProjectScripts::AddLevelResourceRef(CResourceEntry* source, const char* name,
                                                     const char* levelFile, int levelLine) {
    if (!name || !*name || IsOwnLevelFile(name)) return nullptr;
    CResourceEntry* entry = resources_.AddResource(name);
    if (!entry) return nullptr;
    // The definition points at the level file's line, while the reference carries the script's
    // line.
    entry->AddDefinition(levelFile, levelLine);
    entry->AddReference(source, CurrentLine(source));
    return entry;
}

CScriptAction* CProjectScripts::AddAction(const char* name) {
    const std::string text = name ? name : "";
    // upper_bound puts a new action after any name equal to it ignoring case, so duplicates keep
    // their order of arrival; "Move" added after "move" follows it.
    const auto at = std::upper_bound(actions_.begin(), actions_.end(), text,
                                     [](const std::string& n, const std::unique_ptr<CScriptAction>& action) {
                                         return LessIgnoringCase(n, action->GetName());
                                     });
    return actions_.insert(at, std::make_unique<CScriptAction>(text))->get();
}

CScriptAction* CProjectScripts::FindAction(const char* name) const {
    if (!name) return nullptr;
    // A linear search that returns the first of any duplicates.
    for (const auto& action : actions_) {
        if (plat::NamesEqualIgnoringCase(action->GetName(), name)) return action.get();
    }
    return nullptr;
}

CScriptAction* CProjectScripts::GetAction(int index) const {
    if (index < 0 || index >= ActionCount()) return nullptr;
    return actions_[static_cast<size_t>(index)].get();
}

bool IsLevelNamed(const char* levelPath) {
    fname_t level(levelPath);
    const char* base = level.GetBaseName();
    // An empty base name also counts as not named.
    return base && *base && !plat::NamesEqualIgnoringCase(base, "untitled");
}
