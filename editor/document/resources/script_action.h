#pragma once
// One ACTION statement of the game's scripts: its name, where its text lies,
// and the names of the skills and flags it uses (from the definitions its
// "// uses" comments name), for the action choosers of the entity pages.

#include <optional>
#include <string>
#include <vector>

#include "library/file_name.h"

class CScriptAction {
public:
    explicit CScriptAction(std::string name);

    const std::string& GetName() const { return name_; }

    // The name without its leading '_', lower case with an upper-case first
    // letter, under the index 0..127; no duplicate check.
    void AddSkillName(int index, const char* name);
    void AddFlagName(int index, const char* name);
    // The first name under the index; false when there is none.
    bool FindSkillName(int index, std::string* name) const;
    bool FindFlagName(int index, std::string* name) const;
    int SkillNameCount() const { return static_cast<int>(skills_.size()); }
    int FlagNameCount() const { return static_cast<int>(flags_.size()); }

    // The defining file, the byte offset of the action's first line in it and
    // the length of its text (whole lines).
    void SetSource(const char* file, long offset, long length);
    // Null when there is no source.
    const fname_t* GetSource(long* offset, long* length) const;

private:
    struct Source {
        fname_t file;
        long offset = 0;
        long length = 0;
    };

    std::string name_;
    std::optional<Source> source_;
    // Each text: the index as its first byte, then the display name.
    std::vector<std::string> skills_;
    std::vector<std::string> flags_;
};
