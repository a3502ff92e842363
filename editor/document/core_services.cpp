/*
 * Installs the string table, command and frame services into the level model, one installer call
 * each, in that order.
 */
#include "editor/document/core_services.h"

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/string_table.h"

void InstallCoreServices() {
    InstallStringTableServices();
    InstallCommandServices();
    InstallFrameServices();
}
