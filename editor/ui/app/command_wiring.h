#pragma once
// The user interface's side of the editor's commands, installed at start-up
// and taken back at exit: the dialogs the commands open (the command
// services, editor/document/commands/command_services.h) and the key states
// the shortcut filter reads for Ctrl, Shift and Alt.

void InstallCommandWiring();
void RemoveCommandWiring();
