#pragma once
// Choosing one of the scripts' actions by name. The chooser is a dialog of
// the user interface, which installs its runner at start-up, so that the
// document and the entity pages can ask for an action without knowing the
// window layer.

#include <string>

class CProjectScripts;

// Runs the chooser over the scripts' actions, starting from the current name;
// returns the chosen name, or an empty text after Cancel.
using ActionChooserRunner = std::string (*)(const CProjectScripts& scripts, const char* currentName);

void SetActionChooserRunner(ActionChooserRunner runner);

// The chosen name; an empty text after Cancel and while no runner is
// installed (no user interface).
std::string ChooseAction(const CProjectScripts& scripts, const char* currentName);
