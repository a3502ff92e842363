#pragma once
// The game's main script and the scanner of its scripts, owned by the
// document beside its resource list. After a level is loaded, the main script
// and every script it includes are read without being interpreted, for the
// actions that entities may call (with the skill and flag names their
// comments and definitions give), the files the scripts mention (resources
// with the script line that defines them) and the model and sound files of
// the level sources the scripts bind.

#include <memory>
#include <string>
#include <vector>

#include "editor/document/resources/resource_list.h"
#include "editor/document/resources/script_action.h"

class CScriptLines;

// Statement bits of ScanScript's mask; the editor scans with all of them.
enum ScriptScanBits : int {
    kScanInclude = 0x1,
    kScanAction = 0x2,
    kScanPath = 0x4,
    kScanBind = 0x8,
    kScanResource = 0x10,
    kScanDefine = 0x20,
    kScanFileReferences = 0x40,  // names in angle brackets anywhere in a line
    kScanLevel = 0x80,
    kScanAll = 0xFF,
};

// A DEFINE statement: name and value.
struct ScriptDefine {
    std::string name;
    std::string value;
};

class CProjectScripts {
public:
    explicit CProjectScripts(CResourceList& resources);
    ~CProjectScripts();
    CProjectScripts(const CProjectScripts&) = delete;
    CProjectScripts& operator=(const CProjectScripts&) = delete;

    // The level names its script: only the game's main script is taken, once;
    // it becomes a resource. With scanNow it is scanned and the project tree
    // rebuilt. Marks the document modified. 1 when there is nothing to do,
    // else the scan's result (0 without a scan).
    int SetMainScript(const char* name, bool scanNow);
    CResourceEntry* GetMainScript() const { return mainScript_; }
    // The main script's file name without folder, or null.
    const char* GetMainScriptName() const;

    // Scans the main script (and its includes); 0 without one or when it
    // cannot be read. The definitions are forgotten afterwards.
    int ScanProject();
    // Scans one file read from the archives; 0 when it cannot be read (message
    // 61344), when its long lines were not accepted, or when it is being
    // scanned already (an include cycle).
    int ScanScript(CResourceEntry* entry, int mask);

    // A file a script mentions: a resource with the script's line as its
    // definition and reference; none for the level's own file.
    CResourceEntry* AddScriptResource(CResourceEntry* source, const char* name);
    // A file a bound level source mentions: defined by the level file's line,
    // referenced by the script's.
    CResourceEntry* AddLevelResourceRef(CResourceEntry* source, const char* name, const char* levelFile,
                                        int levelLine);
    // The model and sound files of a level source's model and sound blocks;
    // 0 when it is no level source, is not found or its blocks do not close.
    int ScanLevelResources(const char* name);

    // Actions sorted by name without regard to case; duplicates kept.
    CScriptAction* AddAction(const char* name);
    CScriptAction* FindAction(const char* name) const;
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    CScriptAction* GetAction(int index) const;

    // What the scan met: definitions (only while a project scan runs) and
    // the folders of PATH statements.
    const std::vector<ScriptDefine>& Definitions() const { return defines_; }
    const std::vector<std::string>& ScriptPaths() const { return paths_; }

private:
    // The file being scanned, its lines and its mask.
    struct Frame {
        CResourceEntry* entry;
        CScriptLines* lines;
        int mask;
    };

    bool NextLine(std::string& line);
    void ShowLoading(const CResourceEntry* entry);
    int CurrentLine(const CResourceEntry* source) const;
    bool IsOwnLevelFile(const char* name) const;
    void AddLineReferences(const std::string& line);
    void RunStatement(const std::string& line);
    void Include(const std::string& rest);
    void Action(const std::string& rest);
    void Path(const std::string& rest);
    void Bind(const std::string& rest);
    void Level(const std::string& rest);
    void Define(const std::string& rest);
    void AddUsedNames(CScriptAction& action, std::string_view text) const;

    CResourceList& resources_;
    CResourceEntry* mainScript_ = nullptr;
    std::vector<std::unique_ptr<CScriptAction>> actions_;
    std::vector<ScriptDefine> defines_;
    std::vector<std::string> paths_;
    std::vector<Frame> frames_;  // the include chain, innermost last
};

// True when the level's base name is not "untitled" (in any case).
bool IsLevelNamed(const char* levelPath);
