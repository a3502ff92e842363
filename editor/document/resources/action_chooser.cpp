/*
 * Holds the action chooser runner installed by the user interface and forwards ChooseAction to it;
 * without a runner the answer is empty.
 */
#include "editor/document/resources/action_chooser.h"

namespace {

ActionChooserRunner gActionChooser = nullptr;

}  // namespace

void SetActionChooserRunner(ActionChooserRunner runner) {
    gActionChooser = runner;
}

std::string ChooseAction(const CProjectScripts& scripts, const char* currentName) {
    return gActionChooser ? gActionChooser(scripts, currentName) : std::string();
}
