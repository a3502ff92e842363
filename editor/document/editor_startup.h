#pragma once
// The editor part's start-up and shut-down, run by the application: the
// entity icon shapes of the resource path, the services through which the
// level model reaches the editor (among them the open document's resource
// list), the file types' default programs, the display flag of entity
// shapes, the undo list and the base command set at start; the object clipboard and the entity icon shapes
// freed at exit.

void EditorStartup();
void EditorShutdown();
