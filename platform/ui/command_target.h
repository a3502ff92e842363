#pragma once
// Commands by numeric id, routed through a chain of targets as the window
// framework routed them: a menu item, a tool-bar button or an accelerator
// sends its id; each target either handles it or passes. Before an item is
// shown, each target may also update its state (enabled, checked, text)
// through a CmdUI. Qt-free: document code implements targets too.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class CommandTarget;

// The state of one user-interface item (menu item, button) while its
// command is asked for its state. An update handler changes it through
// Enable, SetCheck and SetText.
class CmdUI {
public:
    enum class Kind {
        Update,  // the handler sets the state
        Probe,   // only asks whether some target executes the id; handlers run nothing
    };

    explicit CmdUI(unsigned id, bool menuItem = true, Kind kind = Kind::Update);
    virtual ~CmdUI() = default;

    unsigned id() const { return id_; }
    bool IsMenuItem() const { return menuItem_; }
    bool IsProbe() const { return kind_ == Kind::Probe; }

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetText(const std::string& text);

    // The item's state as it stands (the starting state, or what a handler set).
    bool enabled() const { return enabled_; }
    int checked() const { return checked_; }
    const std::string& Text() const { return text_; }

    // What a handler changed.
    bool enableChanged() const { return enableChanged_; }
    bool checkChanged() const { return checkChanged_; }
    bool textChanged() const { return textChanged_; }

    // Starting state, before the targets are asked.
    void SetInitialState(bool enabled, int checked, const std::string& text);

    // Asks target for the item's state. When no update handler answers and
    // disableIfNoHandler is set, the item is disabled unless some target
    // would execute the id (the framework's rule for items without
    // handlers). Returns true when an update handler answered.
    bool DoUpdate(CommandTarget* target, bool disableIfNoHandler);

private:
    unsigned id_;
    bool menuItem_;
    Kind kind_;
    bool enabled_ = true;
    int checked_ = 0;
    std::string text_;
    bool enableChanged_ = false;
    bool checkChanged_ = false;
    bool textChanged_ = false;
};

// Something that takes commands. OnCmdMsg is called with ui == nullptr to
// execute the command, with an update CmdUI to ask for its state, and with
// a probe CmdUI (ui->IsProbe()) to ask only whether the command would be
// executed here. It returns true when this target handled the call; a
// target that handles a probe runs nothing.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool OnCmdMsg(unsigned id, CmdUI* ui) = 0;
};

// Executes a command as a menu item or accelerator did: the targets are
// asked for its state first, and a command that an update handler disabled
// is not executed. Returns true when a target executed it.
bool SendCommand(CommandTarget* target, unsigned id);

// Tries several targets in turn (the frame's routing order); the first that
// handles the call ends it. Null targets are skipped.
class CommandChain : public CommandTarget {
public:
    CommandChain() = default;
    explicit CommandChain(std::vector<CommandTarget*> targets) : targets_(std::move(targets)) {}
    void Add(CommandTarget* target) { targets_.push_back(target); }
    void Clear() { targets_.clear(); }
    bool OnCmdMsg(unsigned id, CmdUI* ui) override;

private:
    std::vector<CommandTarget*> targets_;
};

// One row of a static command map: ids first..last, the function executing
// them and the one updating their state; either may be null.
template <class T>
struct CommandMapEntry {
    unsigned first;
    unsigned last;
    void (*execute)(T& target, unsigned id);
    void (*update)(T& target, CmdUI& ui);
};

// Dispatches a call of OnCmdMsg through a map; the first row whose range
// holds the id and has the needed function handles it (rows with only an
// execute function do not answer updates, so the framework's rule can
// still decide their state).
template <class T, size_t N>
bool DispatchCommandMap(T& target, const CommandMapEntry<T> (&map)[N], unsigned id, CmdUI* ui) {
    for (const CommandMapEntry<T>& row : map) {
        if (id < row.first || id > row.last) continue;
        if (!ui) {
            if (!row.execute) continue;
            row.execute(target, id);
            return true;
        }
        if (ui->IsProbe()) {
            if (row.execute) return true;
            continue;
        }
        if (!row.update) continue;
        row.update(target, *ui);
        return true;
    }
    return false;
}

}  // namespace plat
