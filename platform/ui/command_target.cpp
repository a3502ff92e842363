#include "platform/ui/command_target.h"

namespace plat {

CmdUI::CmdUI(unsigned id, bool menuItem, Kind kind) : id_(id), menuItem_(menuItem), kind_(kind) {}

void CmdUI::Enable(bool on) {
    enabled_ = on;
    enableChanged_ = true;
}

void CmdUI::SetCheck(int check) {
    checked_ = check;
    checkChanged_ = true;
}

void CmdUI::SetText(const std::string& text) {
    text_ = text;
    textChanged_ = true;
}

void CmdUI::SetInitialState(bool enabled, int checked, const std::string& text) {
    enabled_ = enabled;
    checked_ = checked;
    text_ = text;
    enableChanged_ = checkChanged_ = textChanged_ = false;
}

bool CmdUI::DoUpdate(CommandTarget* target, bool disableIfNoHandler) {
    enableChanged_ = false;
    if (target && target->OnCmdMsg(id_, this)) return true;
    // Nobody set the state: an item whose command nobody executes is
    // disabled, so that the user cannot choose what does nothing.
    if (disableIfNoHandler && !enableChanged_) {
        CmdUI probe(id_, menuItem_, Kind::Probe);
        const bool handled = target && target->OnCmdMsg(id_, &probe);
        Enable(handled);
    }
    return false;
}

bool SendCommand(CommandTarget* target, unsigned id) {
    if (!target) return false;
    // A command that became disabled since its item was shown (or that an
    // accelerator sends while its item is greyed) is not executed.
    CmdUI state(id, false);
    state.DoUpdate(target, false);
    if (!state.enabled()) return false;
    return target->OnCmdMsg(id, nullptr);
}

bool CommandChain::OnCmdMsg(unsigned id, CmdUI* ui) {
    for (CommandTarget* target : targets_)
        if (target && target->OnCmdMsg(id, ui)) return true;
    return false;
}

}  // namespace plat
