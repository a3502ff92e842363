#pragma once
// The dialogs the editor's commands open, handed to the command services at
// start-up (editor/document/commands/command_services.h) and taken back at
// exit.

void InstallCommandDialogs();
void RemoveCommandDialogs();
