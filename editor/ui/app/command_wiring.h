#pragma once
// The dialogs the editor's commands open, handed to the command services
// (editor/document/commands/command_services.h) at start-up and taken back
// at exit.

void InstallCommandWiring();
void RemoveCommandWiring();
