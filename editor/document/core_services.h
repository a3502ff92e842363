#pragma once
// The editor core's share of the level model's services: the string table
// (EditServices.GetStringText), the command refresh
// (EditorServices.UpdateAllCommands) and the frame's cycling tool-bar button
// (EditServices.CycleToolbarButton). Start-up calls this once; tests that
// need the level model to reach the core call it themselves.
void InstallCoreServices();
