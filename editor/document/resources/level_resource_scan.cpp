// The files that a level source bound by the scripts places: the names in
// angle brackets inside its model and sound blocks.
#include <cstdio>
#include <memory>
#include <string>

#include "editor/document/resources/project_scripts.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/script_text.h"
#include "level/files/entity_keywords.h"
#include "library/lex.h"

namespace {

// Where a bound level source is looked for: the work and template folders,
// the data archive and the project archives.
constexpr int kLevelKinds[] = {kSourceWork, kSourceProjectArchives, kSourceDataArchive, kSourceTemplate, 0};
constexpr int kArchiveKinds[] = {kSourceProjectArchives, kSourceDataArchive, 0};

// "model 3 {" or "sound 1 {": the head of a block whose lines name files.
bool IsFileBlockHead(const char* line) {
    char word[64] = {};
    int number = 0;
    char brace = 0;
    if (std::sscanf(line, "%63s %d %c", word, &number, &brace) != 3 || brace != '{') return false;
    const int index = EntityClassIndex(word);
    return index == kEntityClassModel || index == kEntityClassSound;
}

}  // namespace

int CProjectScripts::ScanLevelResources(const char* name) {
    if (!name || !FileHasExtIn(name, "*.lvx")) return 0;
    std::string found;
    int inArchive = 0;
    if (!ResourceExists(name, &found, &inArchive, nullptr, kLevelKinds)) return 0;
    // Read from where it was found: a folder on disk or one of the archives.
    std::unique_ptr<file_t> file;
    if (inArchive) {
        file.reset(searchpath::OpenResourceFile(found.c_str(), 0, kArchiveKinds));
    } else {
        file = std::make_unique<file_t>();
        if (!file->OpenRead(found.c_str())) file.reset();
    }
    if (!file) return 0;
    unsigned char* bytes = nullptr;
    long length = 0;
    file->GetText(&bytes, length);
    file->Close();
    const std::unique_ptr<unsigned char[]> text(bytes);
    if (!text || length <= 0) return 0;

    CResourceEntry* script = frames_.empty() ? nullptr : frames_.back().entry;
    CLex lex(reinterpret_cast<const char*>(text.get()), length);
    while (const char* line = lex.getNextLine()) {
        if (!IsFileBlockHead(line)) continue;
        for (;;) {
            const char* inner = lex.getNextLine();
            if (!inner || inner[0] == '{') return 0;
            if (inner[0] == '}') break;
            const std::string_view text_line(inner);
            const size_t open = text_line.find('<');
            const size_t close = open == std::string_view::npos ? open : text_line.find('>', open + 1);
            if (close == std::string_view::npos) continue;
            const std::string_view file_name =
                script_text::Trim(text_line.substr(open + 1, close - open - 1));
            if (file_name.empty() || file_name.find_first_of(" \t") != std::string_view::npos) continue;
            AddLevelResourceRef(script, std::string(file_name).c_str(), found.c_str(), lex.getCurrLine() + 1);
        }
    }
    return 1;
}
