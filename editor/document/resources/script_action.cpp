/*
 * Holds one script action's name, its source location and the skill and flag names it uses. Names
 * are stored as strings whose first byte is their index, so lookups scan the list and take the
 * first string with that index. The source is set by SetSource and read back through GetSource.
 */
#include "editor/document/resources/script_action.h"

#include <utility>

#include "platform/os/case_lookup.h"

namespace {

// Indexes must fit in 0..127 so the index byte stays a plain ASCII value.
constexpr int kMaxNameIndex = 127;

void AddName(std::vector<std::string>& list, int index, const char* name) {
    // Out-of-range indexes and null names are dropped without notice.
    if (index < 0 || index > kMaxNameIndex || !name) return;
    while (*name == '_') ++name;
    std::string text = plat::AsciiLower(name);
    // Example: "__FIRE_ARROW" becomes "fire_arrow", then "Fire_arrow".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    list.push_back(std::string(1, static_cast<char>(index)) + text);
}

bool FindName(const std::vector<std::string>& list, int index, std::string* name) {
    for (const std::string& text : list) {
        // The first byte is compared unsigned; indexes are 0..127, so it matches the stored char.
        if (!text.empty() && static_cast<unsigned char>(text[0]) == index) {
            // The index byte is dropped; with duplicates the name added first is the one found.
            if (name) *name = text.substr(1);
            return true;
        }
    }
    return false;
}

}  // namespace

CScriptAction::CScriptAction(std::string name) : name_(std::move(name)) {}

void CScriptAction::AddSkillName(int index, const char* name) {
    AddName(skills_, index, name);
}

void CScriptAction::AddFlagName(int index, const char* name) {
    AddName(flags_, index, name);
}

bool CScriptAction::FindSkillName(int index, std::string* name) const {
    return FindName(skills_, index, name);
}

bool CScriptAction::FindFlagName(int index, std::string* name) const {
    return FindName(flags_, index, name);
}

void CScriptAction::SetSource(const char* file, long offset, long length) {
    source_ = Source();  // not emplace(): clang cannot default-construct the nested type there
    // A second call replaces the earlier source.
    source_->file.Set(file);
    source_->offset = offset;
    source_->length = length;
}

// The pointer refers into this object and is valid until the next SetSource or its destruction.
const fname_t* CScriptAction::GetSource(long* offset, long* length) const {
    if (!source_) return nullptr;
    if (offset) *offset = source_->offset;
    if (length) *length = source_->length;
    return &source_->file;
}
